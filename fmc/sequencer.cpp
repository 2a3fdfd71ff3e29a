// The two sequencer threads that step the autopilot's knobs one key event at
// a time: the heading sequencer (one step every 300 ms) and the vertical
// sequencer (speed, then vertical speed, then altitude, one step every
// 500 ms, starting 1 s after it is handed its work and only once no heading
// sequencer is busy). Each thread is started once, when EXEC engages (or at
// the first hand-over), and then waits for work: a navigation pass hands it
// a step count and wakes it, so that no thread is created or joined on the
// panel thread during a flight; kill stops and joins both. Owns the two
// workers, the stop and busy flags and the step counts; they are atomics
// shared with the panel thread, and no lock is taken around them.
//
// Each step's pause aims at a deadline on the gauges' clock (the start plus
// a whole number of steps), so that the overshoot of one wait is not added
// to the next and the pace holds at any time scale.
#include <cstdlib>

#include "fmc/guidance.h"
#include "fmc/variables.h"
#include "platform/platform.h"

std::atomic<int32_t> VsSteps{0};
std::atomic<int32_t> SpeedSteps{0};
std::atomic<bool> HeadingStop{false};
std::atomic<bool> VerticalStop{false};
std::atomic<bool> HeadingBusy{false};

// One sequencer thread and its hand-over. `active` is set by the panel
// thread when it hands over a count and cleared by the worker when the
// routine has ended (release/acquire: the count is seen with it); `quit` asks
// the worker to end, and its raise of `wake` also cuts the pause it is in.
struct Worker {
    PlatformThread thread;
    PlatformEvent wake;
    std::atomic<int> active;
    std::atomic<int> quit;
    std::atomic<int32_t> steps;
    int (*routine)(Worker *worker, int32_t steps);
    int started;
};

enum : uint32_t {
    EVENT_HEADING_UP = 0x10157,
    EVENT_HEADING_DOWN = 0x10158,
    EVENT_ALTITUDE_UP = 0x10164,
    EVENT_ALTITUDE_DOWN = 0x10165,
    EVENT_VS_STEP_UP = 0x10166,
    EVENT_VS_STEP_DOWN = 0x10167,
    EVENT_SPEED_UP = 0x10168,
    EVENT_SPEED_DOWN = 0x10169
};

#define HEADING_STEP_MS 300
#define VERTICAL_STEP_MS 500
#define VERTICAL_START_MS 1000
#define BUSY_POLL_MS 10
#define STEPPING_BAND 2000

static int32_t TowardZero(int32_t n) { return n > 0 ? n - 1 : n + 1; }

// The deadline of the pause after a step sent now, one step after the
// last deadline, so that a wait that ended late (the system's timers are
// coarse, more so at a high time scale) is made up by the next pause. A
// thread that fell more than a second of gauge time behind (a stalled
// machine) starts afresh from now rather than sending the steps it missed
// at once.
#define CATCH_UP_MS 1000.0
static double NextDeadline(double last, double step)
{
    double now = PlatformClock();
    return last + step + CATCH_UP_MS > now ? last + step : now + step;
}

// Pauses until `deadline`; kill's wake ends the pause early, and the
// routine then finds its stop flag raised.
static void PauseUntil(Worker *worker, double deadline)
{
    if (!worker->quit.load(std::memory_order_acquire))
        PlatformWaitEvent(&worker->wake, deadline);
}

static int HeadingSequencer(Worker *worker, int32_t n)
{
    HeadingBusy.store(true);
    double due = PlatformClock();
    while (n != 0) {
        if (HeadingStop.load())
            break;
        SendEvent(n > 0 ? EVENT_HEADING_UP : EVENT_HEADING_DOWN, 0);
        due = NextDeadline(due, HEADING_STEP_MS);
        PauseUntil(worker, due);
        n = TowardZero(n);
    }
    HeadingStop.store(false);
    HeadingBusy.store(false);
    return 0;
}

// Speed and vertical speed are stepped only while the aircraft is at least
// 2000 display units from the selected altitude.
static bool WithinSteppingBand(void)
{
    double gap = SharedSelectedAltitude.load() - SharedAircraftAltitude.load() / AltitudeUnitFactor;
    return std::llabs((int64_t)RoundAway(gap)) < STEPPING_BAND;
}

enum PhaseEnd { PHASE_DONE, PHASE_NEAR_ALTITUDE, PHASE_STOPPED };

// Sends the steps of one count, one every 500 ms. The direction is fixed when
// the phase begins; a navigation pass that rewrites the count meanwhile
// lengthens or shortens the phase but never reverses it.
static PhaseEnd StepCount(Worker *worker, double *due, std::atomic<int32_t> &count,
                          uint32_t upEvent, uint32_t downEvent)
{
    int32_t start = count.load();
    if (start == 0)
        return PHASE_DONE;
    int32_t direction = start > 0 ? 1 : -1;
    do {
        if (VerticalStop.load())
            return PHASE_STOPPED;
        SendEvent(direction > 0 ? upEvent : downEvent, 0);
        *due = NextDeadline(*due, VERTICAL_STEP_MS);
        PauseUntil(worker, *due);
        if (WithinSteppingBand())
            return PHASE_NEAR_ALTITUDE;
        count.fetch_sub(direction);
    } while (count.load() * direction > 0);
    return PHASE_DONE;
}

static int VerticalSequencer(Worker *worker, int32_t n)
{
    double due = PlatformClock() + VERTICAL_START_MS;
    PauseUntil(worker, due);
    if (HeadingBusy.load()) {
        while (HeadingBusy.load())
            PauseUntil(worker, PlatformClock() + BUSY_POLL_MS);
        due = PlatformClock();
    }
    if (StepCount(worker, &due, SpeedSteps, EVENT_SPEED_UP, EVENT_SPEED_DOWN) != PHASE_STOPPED &&
        StepCount(worker, &due, VsSteps, EVENT_VS_STEP_UP, EVENT_VS_STEP_DOWN) != PHASE_STOPPED) {
        while (n != 0 && !VerticalStop.load()) {
            SendEvent(n > 0 ? EVENT_ALTITUDE_UP : EVENT_ALTITUDE_DOWN, 0);
            due = NextDeadline(due, VERTICAL_STEP_MS);
            PauseUntil(worker, due);
            n = TowardZero(n);
        }
    }
    VerticalStop.store(false);
    return 0;
}

static Worker HeadingWorker = {{}, {}, {0}, {0}, {0}, HeadingSequencer, 0};
static Worker VerticalWorker = {{}, {}, {0}, {0}, {0}, VerticalSequencer, 0};

// The worker's thread: waits for a hand-over, runs the routine, and waits
// again, until kill asks it to quit.
static int WorkerMain(void *argument)
{
    Worker *worker = (Worker *)argument;
    while (!worker->quit.load(std::memory_order_acquire)) {
        PlatformWaitEvent(&worker->wake, PLATFORM_FOREVER);
        if (worker->active.load(std::memory_order_acquire)) {
            worker->routine(worker, worker->steps.load(std::memory_order_relaxed));
            worker->active.store(0, std::memory_order_release);
        }
    }
    return 0;
}

static bool StartWorker(Worker *worker)
{
    if (worker->started)
        return true;
    if (!PlatformCreateEvent(&worker->wake))
        return false;
    worker->quit.store(0, std::memory_order_relaxed);
    worker->active.store(0, std::memory_order_relaxed);
    if (!PlatformStartThread(&worker->thread, WorkerMain, worker)) {
        PlatformDestroyEvent(&worker->wake);
        return false;
    }
    worker->started = 1;
    return true;
}

// Asks the worker to quit, cutting the pause it is in, and waits until its
// thread has ended. The routine it ran has ended with it.
static void StopWorker(Worker *worker)
{
    if (!worker->started)
        return;
    worker->quit.store(1, std::memory_order_release);
    PlatformRaiseEvent(&worker->wake);
    PlatformJoinThread(&worker->thread);
    PlatformDestroyEvent(&worker->wake);
    worker->active.store(0, std::memory_order_relaxed);
    worker->started = 0;
}

// Hands a count to an idle worker and wakes it. A worker that is still busy
// keeps its work (the caller checks first); one that could not be started
// leaves the steps unsent, as a refused thread did.
static void HandOver(Worker *worker, int32_t steps)
{
    if (!StartWorker(worker) || worker->active.load(std::memory_order_acquire))
        return;
    worker->steps.store(steps, std::memory_order_relaxed);
    worker->active.store(1, std::memory_order_release);
    PlatformRaiseEvent(&worker->wake);
}

bool HeadingSequencerRunning(void) { return HeadingWorker.active.load(std::memory_order_acquire) != 0; }
bool VerticalSequencerRunning(void) { return VerticalWorker.active.load(std::memory_order_acquire) != 0; }

void PrepareSequencers(void)
{
    StartWorker(&HeadingWorker);
    StartWorker(&VerticalWorker);
}

void StartHeadingSequencer(int32_t steps) { HandOver(&HeadingWorker, steps); }
void StartVerticalSequencer(int32_t steps) { HandOver(&VerticalWorker, steps); }

// The heading sequencer ends first, so that a vertical one waiting for it
// is stopped only after.
void StopSequencers(void)
{
    HeadingStop.store(true);
    StopWorker(&HeadingWorker);
    VerticalStop.store(true);
    StopWorker(&VerticalWorker);
    // Both threads have ended. A routine clears its own flag as it ends, but
    // a worker asked to quit before its thread first ran never runs its
    // routine (a loaded machine), and a flag left raised would end the next
    // EXEC's first hand-over at once.
    HeadingStop.store(false);
    VerticalStop.store(false);
}
