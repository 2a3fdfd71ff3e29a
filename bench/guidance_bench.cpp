// NavComputer's update routine over the gauge's own code, through the
// gauge header as the host calls it, with a minimal host: its
// RefreshVariable copies the value of the record's token out of a table,
// its UpdateElements does nothing. Measured in the same run:
//   - the host's own refresh of the nineteen variables the update refreshes
//     (the same nineteen calls through the service table);
//   - an update with no navigation pass due;
//   - an update with a pass, EXEC off; EXEC on (guidance computed, no step
//     to make, so no sequencer starts); PROGRESS shown (rows formatted and
//     paged onto the screen each update);
//   - a pass that hands the heading sequencer its steps, timed one by one
//     (the 99th percentile of each repetition), with time running a million
//     times faster so that the sequencer has ended before the next pass;
//   - against it, the bare FUTEX_WAKE of a thread asleep on the other
//     processor, timed one by one in the same way: what the kernel alone
//     costs any hand-over to a sleeping thread. In both the benchmark's
//     thread keeps its processor and the woken thread sleeps on the other.
// Every benchmark reports its heap allocations per update. After the runs
// the program prints the report lines of bench/run.sh.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/heap_count.h"
#include "bench/bench_support.h"
#include "fmc/flightplan.h"
#include "fmc/guidance.h"
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "fmc/variables.h"
#include "host/bounded_text.h"
#include "host/gauge_frame.h"
#include "sound/sound_player.h"

namespace {

// ---- The minimal host ---------------------------------------------------

double TokenValues[0x200];

void GAUGE_CALL RefreshStandIn(HostVariable *record) { record->value = TokenValues[record->token & 0x1FF]; }
void GAUGE_CALL BindStandIn(HostVariable *record) { record->value = TokenValues[record->token & 0x1FF]; }
void GAUGE_CALL ElementsStandIn(GaugeElementHead *) {}
std::atomic<int> HeadingEvents{0};
void GAUGE_CALL SendKeyEventStandIn(uint32_t event, uint32_t)
{
    if (event == 0x10157 || event == 0x10158)
        HeadingEvents.fetch_add(1, std::memory_order_relaxed);
}

HostServices Services = {};

char LineBuffers[FMC_LINE_COUNT][64];

void InstallHost()
{
    Services.RefreshVariable = RefreshStandIn;
    Services.BindVariable = BindStandIn;
    Services.UpdateElements = ElementsStandIn;
    Services.SendKeyEvent = SendKeyEventStandIn;
    ImportTable.entries[0].services = &Services;
    for (int line = 0; line < FMC_LINE_COUNT; ++line)
        FmcLineElements[line].text = LineBuffers[line];
}

// ---- The flight -----------------------------------------------------------

const char PlanPath[] = "NavData\\FlightPlans\\GUIDE.pln";

// A navigation pass with PROGRESS shown and EXEC engaged, in microseconds.
const double PassProgressExecGoalMicros = 5.0;

// Four records 10 NM apart on the zero meridian at 5000 ft; every speed of
// the plan is the selected speed, so that EXEC's guidance finds nothing to
// step and sends nothing.
std::string GuidancePlanText()
{
    std::string text = "CRUISE_SPEED=250\r\nCRUISE_ALTITUDE=35000\r\nCLIMB_RATE=0\r\n"
                       "DESCENT_RATE=0\r\nCLIMB_SPEED=250\r\nDESCENT_SPEED=250\r\n[WAYPOINTS]\r\n";
    const char *idents[] = {"START", "ALPHA", "BRAVO", "DEST"};
    for (int n = 0; n < 4; ++n) {
        char record[WAYPOINT_RECORD_LENGTH + 1];
        snprintf(record, sizeof record,
                 "%-5.5s%-5.5s  %-25.25s %-6.6s  N00 %02d 00.00  E000 00 00.00   5000  000  "
                 "%-8.1f00:%02d   ",
                 n == 0 || n == 3 ? "APT" : "WPT", idents[n], idents[n], "000.00", 10 * n,
                 10.0 * n, 2 * n);
        text += record;
        text += "\r\n";
    }
    return text;
}

// The aircraft 6 NM south of ALPHA (the TO waypoint) at 5000 ft, on the
// course, its selections where the plan wants them; autopilot engaged.
void SetFlight()
{
    TokenValues[0x47] = (4.0 / 60.0) / LATITUDE_UNIT_DEGREES;
    TokenValues[0x48] = 0.0;
    TokenValues[0x49] = 5000 * 0.3048;
    TokenValues[0x3D] = 250;
    TokenValues[0x56] = 0;
    TokenValues[0x51] = 0;
    TokenValues[0x03] = 10;
    TokenValues[0x04] = 0;
    TokenValues[0x67] = 1;
    TokenValues[0x7B] = 1;
    TokenValues[0x6B] = 0;
    TokenValues[0x6D] = 5000;
    TokenValues[0x78] = 0;
    TokenValues[0x74] = 250;
    TokenValues[0x3C] = 1;
    TokenValues[0x43] = 0;
    TokenValues[0x73] = 0;
    TokenValues[0x14F] = 0;
    for (int i = 0; i < FMC_VARIABLE_COUNT; ++i)
        Services.BindVariable(Var((FmcVariableIndex)i));
}

void LoadGuidancePlan()
{
    TextCopy(PlanPathList[0], PATH_ENTRY_SIZE, PlanPath);
    ListPage = 1;
    LoadFlightPlan(0);
}

void Update() { GaugeHeaderRecord.update(); }

// Settles the gauge on a page with EXEC as asked: a few updates page the
// lists and run the pass the page or EXEC asked for.
void Prepare(bool exec, bool progress)
{
    SetFlight();
    LoadGuidancePlan();
    if (progress)
        ShowProgressPage(nullptr, 0);
    else
        ShowRoutePage(nullptr, 0);
    if (exec) {
        EngageExec(nullptr, 0);
    } else {
        // As in a flight where EXEC never engaged: an EXEC benchmark run
        // before leaves the departure check armed, and every update would
        // then make it.
        ExecActive = 0;
        DepartureArmed = 0;
    }
    for (int i = 0; i < 4; ++i)
        Update();
}

// ---- Placing the threads --------------------------------------------------

// Where a hand-over to a sleeping thread takes place decides what it costs:
// a thread woken on the waker's own processor runs there at once, and the
// waker's clock then counts what that thread does (with time a million
// times faster, a sequencer's every step); one woken on the other processor
// costs the waker the kernel's call to that processor. The sequencer and the
// bare benchmarks place their threads alike: the benchmark's thread on the
// processor it runs on, every other thread of the program on another one.
struct Placement {
    cpu_set_t allowed; // the program's processors, restored afterwards
    int here = -1;
    int other = -1;
};

cpu_set_t OneProcessor(int cpu)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return one;
}

// Gives every thread of the program but the calling one the processors of
// `set`; returns how many threads it moved.
int MoveOtherThreads(const cpu_set_t &set)
{
    int moved = 0;
    DIR *tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return 0;
    pid_t self = gettid();
    while (dirent *entry = readdir(tasks)) {
        pid_t thread = (pid_t)atoi(entry->d_name);
        if (thread > 0 && thread != self && sched_setaffinity(thread, sizeof set, &set) == 0)
            ++moved;
    }
    closedir(tasks);
    return moved;
}

void EndPlacement(const Placement &placement)
{
    pthread_setaffinity_np(pthread_self(), sizeof placement.allowed, &placement.allowed);
    MoveOtherThreads(placement.allowed);
}

// Keeps the calling thread on its processor and finds another; false (the
// benchmark skipped with an error) when the program has only one.
bool PlaceBenchmarkThread(benchmark::State &state, Placement *placement)
{
    CPU_ZERO(&placement->allowed);
    pthread_getaffinity_np(pthread_self(), sizeof placement->allowed, &placement->allowed);
    placement->here = sched_getcpu();
    for (int cpu = 0; cpu < CPU_SETSIZE && placement->here >= 0; ++cpu)
        if (cpu != placement->here && CPU_ISSET(cpu, &placement->allowed)) {
            placement->other = cpu;
            cpu_set_t one = OneProcessor(placement->here);
            if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0)
                return true;
            break;
        }
    EndPlacement(*placement);
    state.SkipWithError("no second processor to wake a thread on");
    return false;
}

// Puts the program's other threads on the other processor; false when none
// was moved.
bool PlaceOtherThreads(const Placement &placement)
{
    return MoveOtherThreads(OneProcessor(placement.other)) > 0;
}

// Times one hand-over on the wall clock (a wake's cost is mostly the time
// the kernel takes, not this thread's processor time) as the iteration's
// time, and keeps it in µs for the percentile.
template <class Work> void TimeOnce(benchmark::State &state, std::vector<double> &micros, Work work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    auto end = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    if (micros.size() < micros.capacity())
        micros.push_back(seconds * 1e6);
}

// The repetition's 99th percentile of the times (µs) taken one by one.
void ReportP99(benchmark::State &state, std::vector<double> &micros)
{
    std::sort(micros.begin(), micros.end());
    if (!micros.empty())
        state.counters["p99_us"] = micros[(micros.size() * 99) / 100];
}

// ---- Benchmarks -----------------------------------------------------------

void BM_HostRefresh19(benchmark::State &state)
{
    Prepare(false, false);
    HostServices *host = Host();
    uint64_t before = HeapAllocations();
    for (auto _ : state) {
        for (int i = 0; i < FMC_VARIABLE_COUNT; ++i)
            if (i != VAR_UNITS)
                host->RefreshVariable(Var((FmcVariableIndex)i));
        benchmark::ClobberMemory();
    }
    ReportHeapAllocations(state, before);
}
BENCHMARK(BM_HostRefresh19);

void BM_UpdateNoPass(benchmark::State &state)
{
    Prepare(false, false);
    uint64_t before = HeapAllocations();
    for (auto _ : state)
        Update();
    ReportHeapAllocations(state, before);
}
BENCHMARK(BM_UpdateNoPass);

// Each update brings a new minute, so the next one runs a pass.
void RunPasses(benchmark::State &state)
{
    uint64_t before = HeapAllocations();
    int minute = 0;
    for (auto _ : state) {
        TokenValues[0x04] = (double)(minute ^= 1);
        Update();
    }
    ReportHeapAllocations(state, before);
    if (ActiveWaypointIndex != 1)
        state.SkipWithError("the flight sequenced a waypoint");
}

void BM_UpdatePassExecOff(benchmark::State &state)
{
    Prepare(false, false);
    RunPasses(state);
}
BENCHMARK(BM_UpdatePassExecOff);

void BM_UpdatePassExecOn(benchmark::State &state)
{
    Prepare(true, false);
    RunPasses(state);
    if (!ExecActive || HeadingSequencerRunning() || VerticalSequencerRunning())
        state.SkipWithError("EXEC ended or a sequencer started");
}
BENCHMARK(BM_UpdatePassExecOn);

void BM_UpdatePassProgress(benchmark::State &state)
{
    Prepare(false, true);
    RunPasses(state);
    if (DataList[2][0] == '\0')
        state.SkipWithError("the PROGRESS rows were not filled");
}
BENCHMARK(BM_UpdatePassProgress);

void BM_UpdatePassProgressExecOn(benchmark::State &state)
{
    Prepare(true, true);
    RunPasses(state);
    if (!ExecActive || DataList[2][0] == '\0')
        state.SkipWithError("EXEC ended or the rows were not filled");
}
BENCHMARK(BM_UpdatePassProgressExecOn);

// Each pass finds the heading selection a degree off the course and
// hands the heading sequencer its steps; the sequencer's steps (taken at a
// million times the speed) end before the next pass is timed. The
// sequencers sleep on the other processor.
void BM_PassStartsSequencer(benchmark::State &state)
{
    Placement placement;
    if (!PlaceBenchmarkThread(state, &placement))
        return;
    Prepare(true, false);
    // An update reads what the one before refreshed: the first timed one
    // then finds the new heading and a new minute. That untimed pass starts
    // the sequencers' threads if no benchmark before did.
    int minute = 0;
    TokenValues[0x6B] = 1;
    TokenValues[0x04] = (double)(minute ^= 1);
    Update();
    bool placed = PlaceOtherThreads(placement);
    HeadingEvents.store(0);
    std::vector<double> micros;
    micros.reserve(1 << 16);
    uint64_t before = HeapAllocations();
    uint64_t untimed = 0;
    for (auto _ : state) {
        uint64_t waiting = HeapAllocations();
        while (HeadingSequencerRunning())
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        untimed += HeapAllocations() - waiting;
        TokenValues[0x04] = (double)(minute ^= 1);
        TimeOnce(state, micros, Update);
    }
    while (HeadingSequencerRunning())
        std::this_thread::yield();
    state.counters["heap_allocs_per_op"] = benchmark::Counter(
        (double)(HeapAllocations() - before - untimed), benchmark::Counter::kAvgIterations);
    EndPlacement(placement);
    ReportP99(state, micros);
    if (HeadingEvents.load() == 0 || !ExecActive)
        state.SkipWithError("no heading sequencer was started");
    else if (!placed)
        state.SkipWithError("the sequencers could not be put on the other processor");
    TokenValues[0x6B] = 0;
}
BENCHMARK(BM_PassStartsSequencer)->UseManualTime();

// ---- The bare wake --------------------------------------------------------

// A thread that does what an idle sequencer does and nothing more: sleeps
// in the kernel on a word, and once woken clears `busy` and sleeps again.
struct BareSleeper {
    std::atomic<int> word{0};
    std::atomic<int> busy{0};
    std::atomic<int> quit{0};
};

long Futex(std::atomic<int> *word, int operation, int value)
{
    return syscall(SYS_futex, word, operation, value, nullptr, nullptr, 0);
}

void SleeperMain(BareSleeper *sleeper)
{
    while (!sleeper->quit.load(std::memory_order_acquire)) {
        Futex(&sleeper->word, FUTEX_WAIT_PRIVATE, 0); // returns at once when the word is 1
        if (sleeper->word.exchange(0) == 1)
            sleeper->busy.store(0, std::memory_order_release);
    }
}

// The denominator of fmc_pass_sequencer_start_p99: the waker on this
// processor, the sleeper on the other (placed as the sequencers are), each
// wake timed on the wall clock from the word's store to the system call's
// return, after the same wait for the sleeper as BM_PassStartsSequencer's.
// `unslept_wakes` counts the wakes that found nobody asleep (cheaper than a
// real one).
void BM_BareFutexWake(benchmark::State &state)
{
    Placement placement;
    if (!PlaceBenchmarkThread(state, &placement))
        return;
    BareSleeper sleeper;
    std::thread thread(SleeperMain, &sleeper);
    bool placed = PlaceOtherThreads(placement);
    std::vector<double> micros;
    micros.reserve(1 << 16);
    uint64_t unslept = 0;
    for (auto _ : state) {
        while (sleeper.busy.load(std::memory_order_acquire))
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        sleeper.busy.store(1, std::memory_order_relaxed);
        long woken = 0;
        TimeOnce(state, micros, [&] {
            sleeper.word.store(1, std::memory_order_release);
            woken = Futex(&sleeper.word, FUTEX_WAKE_PRIVATE, 1);
        });
        unslept += woken == 0;
    }
    sleeper.quit.store(1, std::memory_order_release);
    sleeper.word.store(1, std::memory_order_release);
    Futex(&sleeper.word, FUTEX_WAKE_PRIVATE, 1);
    thread.join();
    EndPlacement(placement);
    ReportP99(state, micros);
    state.counters["unslept_wakes"] = (double)unslept;
    if (!placed)
        state.SkipWithError("the sleeper could not be put on the other processor");
}
BENCHMARK(BM_BareFutexWake)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    setenv("GAUGE_TIME_SCALE", "1000000", 1); // before the first sleep reads it
    if (!StartBenchmarks(&argc, argv))
        return 1;
    WritePlanFolder("guidance_bench", "GUIDE.pln", GuidancePlanText());
    InstallHost();
    PlayClick(FMC_CLICK_SOUND); // opens the sound device once, before any count
    BenchReport report;
    benchmark::RunSpecifiedBenchmarks(&report);
    report.RatioLine("fmc_update_idle", "BM_UpdateNoPass", "BM_HostRefresh19", 1.3);
    report.Line("fmc_pass_progress_exec", report.MedianNs("BM_UpdatePassProgressExecOn") / 1e3, "us",
                PassProgressExecGoalMicros);
    report.CounterRatioLine("fmc_pass_sequencer_start_p99", "BM_PassStartsSequencer",
                            "BM_BareFutexWake", "p99_us", 1.5);
    // The FMC's part of allocations_per_frame: the most any kind of update made.
    report.AllocationsPart("allocations_per_frame",
                           {"BM_UpdateNoPass", "BM_UpdatePassExecOff", "BM_UpdatePassExecOn",
                            "BM_UpdatePassProgress", "BM_UpdatePassProgressExecOn",
                            "BM_PassStartsSequencer"});
    StopSequencers();
    ReleasePlanBlock();
    RemovePlanFolder();
    benchmark::Shutdown();
    return report.Missed() ? 1 : 0;
}
