// The sequencers' pace at the time scale of GAUGE_TIME_SCALE: the heading
// sequencer's steps (300 ms apart) and the vertical sequencer's speed steps
// (500 ms apart) are timed as they reach a stand-in host's SendKeyEvent,
// and the mean spacing from the first event to the last is compared with
// the step divided by the scale. Runs of the two kinds alternate, several
// times; the report line is the larger of the two medians of the error:
//   bench sequencer_pacing_scale_<scale> <per cent> percent goal 2 <ok|MISS>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "fmc/guidance.h"
#include "fmc/variables.h"
#include "host/gauge_abi.h"
#include "platform/platform.h"

extern "C" ModuleImportTable ImportTable;

namespace {

using Clock = std::chrono::steady_clock;

std::mutex EventLock;
std::vector<Clock::time_point> EventTimes;

void GAUGE_CALL RecordEvent(uint32_t, uint32_t)
{
    Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> hold(EventLock);
    EventTimes.push_back(now);
}

HostServices Services = {};

const int HeadingSteps = 100;
const int SpeedStepCount = 60;
const int Rounds = 5;

bool BothEnded()
{
    Clock::time_point limit = Clock::now() + std::chrono::seconds(120);
    while (HeadingSequencerRunning() || VerticalSequencerRunning()) {
        if (Clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Per cent by which the mean spacing of the events missed `stepMs` at the
// scale; negative when the events did not all come.
double PaceError(int expected, double stepMs)
{
    std::lock_guard<std::mutex> hold(EventLock);
    if ((int)EventTimes.size() != expected || expected < 2)
        return -1.0;
    double seconds = std::chrono::duration<double>(EventTimes.back() - EventTimes.front()).count();
    double spacingMs = seconds * 1e3 / (expected - 1);
    double wanted = stepMs / PlatformTimeScale();
    return std::fabs(spacingMs / wanted - 1.0) * 100.0;
}

void Clear()
{
    std::lock_guard<std::mutex> hold(EventLock);
    EventTimes.clear();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace

int main()
{
    UseOwnBlockNames();
    ImportTable.entries[0].services = &Services;
    Services.SendKeyEvent = RecordEvent;
    // The selected altitude far above the aircraft: every speed step is sent.
    AltitudeUnitFactor = 0.3048;
    SharedSelectedAltitude.store(30000.0);
    SharedAircraftAltitude.store(0.0);
    std::vector<double> heading, vertical;
    bool failed = false;
    for (int round = 0; round < Rounds && !failed; ++round) {
        Clear();
        StartHeadingSequencer(HeadingSteps);
        failed = !BothEnded();
        heading.push_back(PaceError(HeadingSteps, 300.0));

        Clear();
        SpeedSteps.store(SpeedStepCount);
        VsSteps.store(0);
        StartVerticalSequencer(0);
        failed = failed || !BothEnded();
        vertical.push_back(PaceError(SpeedStepCount, 500.0));
        fprintf(stderr, "round %d: heading %.2f %%, vertical %.2f %%\n", round + 1, heading.back(),
                vertical.back());
    }
    StopSequencers();
    for (double e : heading)
        failed = failed || e < 0.0;
    for (double e : vertical)
        failed = failed || e < 0.0;
    char name[64];
    snprintf(name, sizeof name, "sequencer_pacing_scale_%g", PlatformTimeScale());
    BenchReport report;
    report.Line(name, failed ? -1.0 : std::max(Median(heading), Median(vertical)), "percent", 2.0);
    return report.Missed() ? 1 : 0;
}
