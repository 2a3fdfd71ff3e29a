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
//     times faster so that the sequencer has ended before the next pass.
// Every benchmark reports its heap allocations per update. After the runs
// the program prints the report lines of bench/run.sh.
#include <benchmark/benchmark.h>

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

void ReportAllocations(benchmark::State &state, uint64_t before)
{
    state.counters["heap_allocs_per_op"] = benchmark::Counter(
        (double)(HeapAllocations() - before), benchmark::Counter::kAvgIterations);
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
    ReportAllocations(state, before);
}
BENCHMARK(BM_HostRefresh19);

void BM_UpdateNoPass(benchmark::State &state)
{
    Prepare(false, false);
    uint64_t before = HeapAllocations();
    for (auto _ : state)
        Update();
    ReportAllocations(state, before);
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
    ReportAllocations(state, before);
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
// million times the speed) end before the next pass is timed.
void BM_PassStartsSequencer(benchmark::State &state)
{
    Prepare(true, false);
    // An update reads what the one before refreshed: the first timed one
    // then finds the new heading and a new minute.
    int minute = 0;
    TokenValues[0x6B] = 1;
    TokenValues[0x04] = (double)(minute ^= 1);
    Update();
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
        auto start = std::chrono::steady_clock::now();
        Update();
        auto end = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        if (micros.size() < micros.capacity())
            micros.push_back(seconds * 1e6);
    }
    while (HeadingSequencerRunning())
        std::this_thread::yield();
    state.counters["heap_allocs_per_op"] = benchmark::Counter(
        (double)(HeapAllocations() - before - untimed), benchmark::Counter::kAvgIterations);
    std::sort(micros.begin(), micros.end());
    if (!micros.empty())
        state.counters["p99_us"] = micros[(micros.size() * 99) / 100];
    if (HeadingEvents.load() == 0 || !ExecActive)
        state.SkipWithError("no heading sequencer was started");
    TokenValues[0x6B] = 0;
}
BENCHMARK(BM_PassStartsSequencer)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    setenv("GAUGE_TIME_SCALE", "1000000", 1); // before the first sleep reads it
    UseOwnBlockNames();
    benchmark::Initialize(&argc, argv);
    if (!HeapCounterCounts())
        return 1;
    WritePlanFolder("guidance_bench", "GUIDE.pln", GuidancePlanText());
    InstallHost();
    PlayClick(FMC_CLICK_SOUND); // opens the sound device once, before any count
    BenchReport report;
    benchmark::RunSpecifiedBenchmarks(&report);
    report.RatioLine("fmc_update_idle", "BM_UpdateNoPass", "BM_HostRefresh19", 1.3);
    report.Line("fmc_pass_progress_exec", report.MedianNs("BM_UpdatePassProgressExecOn") / 1e3, "us",
                PassProgressExecGoalMicros);
    report.Line("fmc_pass_sequencer_start_p99",
                report.MedianCounter("BM_PassStartsSequencer", "p99_us"), "us", 2.0);
    // The FMC's part of allocations_per_frame: the most any kind of update made.
    double allocations = 0.0;
    for (const char *name : {"BM_UpdateNoPass", "BM_UpdatePassExecOff", "BM_UpdatePassExecOn",
                             "BM_UpdatePassProgress", "BM_UpdatePassProgressExecOn",
                             "BM_PassStartsSequencer"}) {
        double n = report.MaxCounter(name, "heap_allocs_per_op");
        allocations = n < 0.0 || allocations < 0.0 ? -1.0 : std::max(allocations, n);
    }
    printf("part allocations_per_frame %.2f\n", allocations);
    StopSequencers();
    ReleasePlanBlock();
    RemovePlanFolder();
    benchmark::Shutdown();
    return report.Missed() ? 1 : 0;
}
