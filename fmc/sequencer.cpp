// The two sequencer threads that step the autopilot's knobs one key event at
// a time: the heading sequencer (one step every 300 ms) and the vertical
// sequencer (speed, then vertical speed, then altitude, one step every
// 500 ms, starting 1 s after it is created and only once no heading
// sequencer is busy). Owns the thread slots, the stop and busy flags and the
// step counts; they are atomics shared with the panel thread, and no lock is
// taken.
#include <cstdlib>

#include "fmc/guidance.h"
#include "fmc/variables.h"
#include "platform/platform.h"

std::atomic<int32_t> VsSteps{0};
std::atomic<int32_t> SpeedSteps{0};
std::atomic<bool> HeadingStop{false};
std::atomic<bool> VerticalStop{false};
std::atomic<bool> HeadingBusy{false};

static PlatformThread HeadingThread = {};
static PlatformThread VerticalThread = {};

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

static int HeadingSequencer(void *argument)
{
    int32_t n = (int32_t)(intptr_t)argument;
    HeadingBusy.store(true);
    while (n != 0) {
        if (HeadingStop.load())
            break;
        SendEvent(n > 0 ? EVENT_HEADING_UP : EVENT_HEADING_DOWN, 0);
        PlatformSleep(HEADING_STEP_MS);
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
static PhaseEnd StepCount(std::atomic<int32_t> &count, uint32_t upEvent, uint32_t downEvent)
{
    int32_t start = count.load();
    if (start == 0)
        return PHASE_DONE;
    int32_t direction = start > 0 ? 1 : -1;
    do {
        if (VerticalStop.load())
            return PHASE_STOPPED;
        SendEvent(direction > 0 ? upEvent : downEvent, 0);
        PlatformSleep(VERTICAL_STEP_MS);
        if (WithinSteppingBand())
            return PHASE_NEAR_ALTITUDE;
        count.fetch_sub(direction);
    } while (count.load() * direction > 0);
    return PHASE_DONE;
}

static int VerticalSequencer(void *argument)
{
    int32_t n = (int32_t)(intptr_t)argument;
    PlatformSleep(VERTICAL_START_MS);
    while (HeadingBusy.load())
        PlatformSleep(BUSY_POLL_MS);
    if (StepCount(SpeedSteps, EVENT_SPEED_UP, EVENT_SPEED_DOWN) != PHASE_STOPPED &&
        StepCount(VsSteps, EVENT_VS_STEP_UP, EVENT_VS_STEP_DOWN) != PHASE_STOPPED) {
        while (n != 0 && !VerticalStop.load()) {
            SendEvent(n > 0 ? EVENT_ALTITUDE_UP : EVENT_ALTITUDE_DOWN, 0);
            PlatformSleep(VERTICAL_STEP_MS);
            n = TowardZero(n);
        }
    }
    VerticalStop.store(false);
    return 0;
}

bool HeadingSequencerRunning(void) { return PlatformThreadRunning(&HeadingThread); }
bool VerticalSequencerRunning(void) { return PlatformThreadRunning(&VerticalThread); }

// Starting releases the thread that ended in the slot before, so no thread
// object outlives its successor's start.
void StartHeadingSequencer(int32_t steps)
{
    PlatformStartThread(&HeadingThread, HeadingSequencer, (void *)(intptr_t)steps);
}

void StartVerticalSequencer(int32_t steps)
{
    PlatformStartThread(&VerticalThread, VerticalSequencer, (void *)(intptr_t)steps);
}

void StopSequencers(void)
{
    HeadingStop.store(true);
    PlatformJoinThread(&HeadingThread);
    VerticalStop.store(true);
    PlatformJoinThread(&VerticalThread);
}
