// The two sequencer threads driven through their start and stop calls, as
// the navigation pass and kill drive them, with a stand-in host whose
// SendKeyEvent records each event under a lock, from whichever thread
// sends it. Time runs a thousand times faster (GAUGE_TIME_SCALE, set before
// the first sleep): a 300 ms heading step lasts 0.3 ms. The test command
// also runs this program under ThreadSanitizer, where a data race or a
// thread never waited for fails it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fmc/guidance.h"
#include "fmc/variables.h"
#include "host/gauge_abi.h"

extern "C" ModuleImportTable ImportTable;

namespace {

enum : uint32_t {
    HEADING_UP = 0x10157,
    HEADING_DOWN = 0x10158,
    ALTITUDE_UP = 0x10164,
    ALTITUDE_DOWN = 0x10165,
    VS_UP = 0x10166,
    VS_DOWN = 0x10167,
    SPEED_UP = 0x10168,
    SPEED_DOWN = 0x10169
};

std::mutex EventLock;
std::vector<uint32_t> Events;

void GAUGE_CALL RecordEvent(uint32_t event, uint32_t value)
{
    std::lock_guard<std::mutex> hold(EventLock);
    Events.push_back(value == 0 ? event : 0); // the sequencers send value 0 only
}

HostServices Services = {};

std::vector<uint32_t> Drain()
{
    std::lock_guard<std::mutex> hold(EventLock);
    std::vector<uint32_t> out;
    out.swap(Events);
    return out;
}

size_t EventCount()
{
    std::lock_guard<std::mutex> hold(EventLock);
    return Events.size();
}

// `count` copies of each event, in order.
std::vector<uint32_t> Steps(std::initializer_list<std::pair<uint32_t, int>> runs)
{
    std::vector<uint32_t> out;
    for (const auto &run : runs)
        out.insert(out.end(), (size_t)run.second, run.first);
    return out;
}

// Waits, for at most 20 s of real time, until `done` holds.
template <typename Condition> bool WaitFor(Condition done)
{
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

bool BothEnded()
{
    return WaitFor([] { return !HeadingSequencerRunning() && !VerticalSequencerRunning(); });
}

class Sequencers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ImportTable.entries[0].services = &Services;
        Services.SendKeyEvent = RecordEvent;
        StopSequencers(); // waits for any thread an earlier test left
        // No thread runs now: the flags and counts start clear, and the
        // selected altitude stands 10000 ft above the aircraft.
        HeadingStop.store(false);
        VerticalStop.store(false);
        VsSteps.store(0);
        SpeedSteps.store(0);
        AltitudeUnitFactor = 0.3048;
        SharedSelectedAltitude.store(10000.0);
        SharedAircraftAltitude.store(0.0);
        Drain();
    }

    void TearDown() override { StopSequencers(); }
};

TEST_F(Sequencers, HeadingStepsOneEventAStepTowardZero)
{
    struct Case {
        int32_t steps;
        std::vector<uint32_t> events;
    } cases[] = {
        {3, Steps({{HEADING_UP, 3}})},
        {-2, Steps({{HEADING_DOWN, 2}})},
        {0, {}},
    };
    for (const Case &c : cases) {
        StartHeadingSequencer(c.steps);
        ASSERT_TRUE(BothEnded());
        EXPECT_EQ(Drain(), c.events) << c.steps;
        EXPECT_FALSE(HeadingBusy.load());
        EXPECT_FALSE(HeadingStop.load());
    }
}

TEST_F(Sequencers, AFlagRaisedWhileNoneRunsEndsTheNextAtOnce)
{
    HeadingStop.store(true);
    StartHeadingSequencer(5);
    ASSERT_TRUE(BothEnded());
    EXPECT_TRUE(Drain().empty());
    EXPECT_FALSE(HeadingStop.load()); // cleared as it ended

    VerticalStop.store(true);
    SpeedSteps.store(3);
    StartVerticalSequencer(4);
    ASSERT_TRUE(BothEnded());
    EXPECT_TRUE(Drain().empty());
    EXPECT_FALSE(VerticalStop.load());
}

// Speed, then vertical speed, then altitude. Speed and vertical speed are
// stepped only while the aircraft is at least 2000 display units from the
// selected altitude; leaving a phase by that test skips to the next one
// with one step sent and the count as it was.
TEST_F(Sequencers, VerticalPhasesInOrder)
{
    struct Case {
        int32_t speed, vs, altitude;
        double selected; // feet above the aircraft
        std::vector<uint32_t> events;
        int32_t speedAfter, vsAfter;
    } cases[] = {
        {2, -1, 3, 10000.0, Steps({{SPEED_UP, 2}, {VS_DOWN, 1}, {ALTITUDE_UP, 3}}), 0, 0},
        {-1, 2, -2, 10000.0, Steps({{SPEED_DOWN, 1}, {VS_UP, 2}, {ALTITUDE_DOWN, 2}}), 0, 0},
        {2, 2, 1, 1000.0, Steps({{SPEED_UP, 1}, {VS_UP, 1}, {ALTITUDE_UP, 1}}), 2, 2},
        {2, 0, 0, 1999.4, Steps({{SPEED_UP, 1}}), 2, 0},     // rounds to 1999: near
        {2, 0, 0, 1999.5, Steps({{SPEED_UP, 2}}), 0, 0},     // rounds to 2000: not near
        {0, 0, 0, 10000.0, {}, 0, 0},
    };
    for (const Case &c : cases) {
        SpeedSteps.store(c.speed);
        VsSteps.store(c.vs);
        SharedSelectedAltitude.store(c.selected);
        StartVerticalSequencer(c.altitude);
        ASSERT_TRUE(BothEnded());
        EXPECT_EQ(Drain(), c.events) << c.speed << " " << c.vs << " " << c.altitude << " " << c.selected;
        EXPECT_EQ(SpeedSteps.load(), c.speedAfter);
        EXPECT_EQ(VsSteps.load(), c.vsAfter);
    }
}

TEST_F(Sequencers, VerticalWaitsUntilTheHeadingSequencerHasEnded)
{
    StartHeadingSequencer(40);
    ASSERT_TRUE(WaitFor([] { return HeadingBusy.load(); }));
    SpeedSteps.store(1);
    StartVerticalSequencer(2);
    ASSERT_TRUE(BothEnded());
    EXPECT_EQ(Drain(), Steps({{HEADING_UP, 40}, {SPEED_UP, 1}, {ALTITUDE_UP, 2}}));
}

// A navigation pass rewrites the counts while the vertical sequencer counts
// them down: a count of the other sign ends the phase, never reverses it.
TEST_F(Sequencers, ARewrittenCountNeverReversesThePhase)
{
    VsSteps.store(1000000);
    StartVerticalSequencer(0);
    ASSERT_TRUE(WaitFor([] { return EventCount() >= 3; }));
    VsSteps.store(-5);
    SharedSelectedAltitude.store(10000.0);
    ASSERT_TRUE(BothEnded());
    std::vector<uint32_t> events = Drain();
    EXPECT_GE(events.size(), 3u);
    EXPECT_EQ(events, std::vector<uint32_t>(events.size(), VS_UP));
}

TEST_F(Sequencers, StopEndsBothAndNothingIsSentAfter)
{
    // The heading sequencer stepping, the vertical one waiting for it.
    StartHeadingSequencer(1000000);
    ASSERT_TRUE(WaitFor([] { return HeadingBusy.load(); }));
    VsSteps.store(1000000);
    StartVerticalSequencer(1000000);
    ASSERT_TRUE(WaitFor([] { return EventCount() >= 3; }));
    StopSequencers();
    EXPECT_FALSE(HeadingSequencerRunning());
    EXPECT_FALSE(VerticalSequencerRunning());
    EXPECT_FALSE(HeadingStop.load());
    EXPECT_FALSE(VerticalStop.load());
    // The vertical one is stopped only once the heading one has ended, and
    // may send one step in between.
    std::vector<uint32_t> events = Drain();
    size_t heading = 0;
    while (heading < events.size() && events[heading] == HEADING_UP)
        ++heading;
    EXPECT_GE(heading, 3u);
    EXPECT_LE(events.size() - heading, 1u);
    if (heading < events.size()) {
        EXPECT_EQ(events.back(), (uint32_t)VS_UP);
    }

    // The vertical sequencer stepping alone.
    StartVerticalSequencer(1000000);
    ASSERT_TRUE(WaitFor([] { return EventCount() >= 3; }));
    StopSequencers();
    EXPECT_FALSE(VerticalSequencerRunning());
    Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(Drain().empty());
}

// The process's threads (entries of /proc/self/task) and its virtual size:
// a thread that ended without being waited for keeps its stack mapped, and
// a sequencer must not get a new thread for each hand-over.
int ThreadCount()
{
    DIR *dir = opendir("/proc/self/task");
    int n = 0;
    if (dir == nullptr)
        return -1;
    while (struct dirent *entry = readdir(dir))
        if (entry->d_name[0] != '.')
            ++n;
    closedir(dir);
    return n;
}

long VirtualKilobytes()
{
    FILE *file = fopen("/proc/self/status", "r");
    long kb = -1;
    char line[256];
    while (file != nullptr && fgets(line, sizeof line, file) != nullptr)
        if (strncmp(line, "VmSize:", 7) == 0)
            kb = strtol(line + 7, nullptr, 10);
    if (file != nullptr)
        fclose(file);
    return kb;
}

TEST_F(Sequencers, ThousandsOfStartsLeaveNoThreadBehind)
{
    const int starts = 2000;
    int threads = ThreadCount();
    long kilobytes = VirtualKilobytes();
    for (int i = 0; i < starts; ++i) {
        StartHeadingSequencer(1);
        StartVerticalSequencer(0);
        ASSERT_TRUE(BothEnded()) << "start " << i;
        // The two threads started at the first hand-over wait for the next.
        ASSERT_EQ(ThreadCount(), threads + 2) << "start " << i;
    }
    StopSequencers();
    EXPECT_EQ(Drain(), Steps({{HEADING_UP, starts}}));
    EXPECT_EQ(ThreadCount(), threads);
    // Two thousand stacks left behind would take gigabytes.
    EXPECT_LT(VirtualKilobytes() - kilobytes, 256L * 1024);
}

} // namespace

int main(int argc, char **argv)
{
    setenv("GAUGE_TIME_SCALE", "1000", 1); // before the first sleep reads it
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
