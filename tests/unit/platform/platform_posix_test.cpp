// The posix platform layer: the plan folder listing (extension in any case,
// the first names in sorted order whatever order the folder gives them in)
// and paths too long to hold, which are refused rather than cut; the clock's
// deadlines and the wake-up events.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/resource_table.h"

const PlatformResource PlatformResources[] = {{nullptr, 0, nullptr, 0}};

namespace {

struct TempFolder {
    std::filesystem::path path;
    TempFolder()
    {
        char pattern[] = "/tmp/platform_test_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    void touch(const std::string &name) const
    {
        FILE *f = fopen((path / name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
};

TEST(PlatformListFiles, KeepsTheFirstNamesInSortedOrder)
{
    TempFolder folder;
    for (const char *name : {"zulu.pln", "ALPHA.PLN", "mike.Pln", "bravo.txt", "charlie.pln"})
        folder.touch(name);
    std::string pattern = folder.path.string() + "\\*.pln";
    char names[8][PLATFORM_MAX_PATH];

    struct Case {
        int maxNames;
        std::vector<std::string> expected;
    } cases[] = {
        {8, {"ALPHA.PLN", "charlie.pln", "mike.Pln", "zulu.pln"}},
        {2, {"ALPHA.PLN", "charlie.pln"}},
        {1, {"ALPHA.PLN"}},
        {0, {}},
    };
    for (const Case &c : cases) {
        int count = PlatformListFiles(pattern.c_str(), names, c.maxNames);
        ASSERT_EQ(count, (int)c.expected.size()) << "max " << c.maxNames;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(names[i], c.expected[i]) << "max " << c.maxNames;
    }
}

TEST(PlatformPaths, TooLongPathsAreRefusedNotCut)
{
    std::string longPath(PLATFORM_MAX_PATH * 2 + 10, 'a');
    char buffer[16];
    PlatformFileView view;
    EXPECT_FALSE(PlatformMapFile(longPath.c_str(), &view));
    EXPECT_EQ(PlatformReadTextFile(longPath.c_str(), buffer, sizeof buffer), -1);
    EXPECT_FALSE(PlatformReplaceTextFile(longPath.c_str(), "x", 1));

    PlatformSharedBlock block;
    std::string longName(100, 'b');
    EXPECT_FALSE(PlatformOpenSharedBlock(longName.c_str(), 60, &block));
    EXPECT_FALSE(PlatformAttachSharedBlock(longName.c_str(), &block));
}

// The scale a fresh process takes from GAUGE_TIME_SCALE (null: unset): the
// platform reads it once, so each value is read in a child of its own.
double ScaleReadWith(const char *text)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1.0;
    pid_t child = fork();
    if (child == 0) {
        if (text != nullptr)
            setenv("GAUGE_TIME_SCALE", text, 1);
        else
            unsetenv("GAUGE_TIME_SCALE");
        double scale = PlatformTimeScale();
        PlatformSleep(1); // a millisecond at the slowest scale is a second
        _exit(write(pipeEnds[1], &scale, sizeof scale) == sizeof scale ? 0 : 1);
    }
    close(pipeEnds[1]);
    double scale = -1.0;
    if (read(pipeEnds[0], &scale, sizeof scale) != sizeof scale)
        scale = -1.0;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return scale;
}

TEST(PlatformTimeScale, RefusesWhatIsNoScaleAndHoldsExtremes)
{
    struct Case {
        const char *text;
        double scale;
    } cases[] = {
        {nullptr, 1.0}, {"", 1.0},       {"25", 25.0},    {"0.5", 0.5},     {"0", 1.0},
        {"-4", 1.0},    {"nan", 1.0},    {"fast", 1.0},   {"2.5x", 1.0},    {"1e-300", 0.001},
        {"0.0001", 0.001}, {"1e300", 1e6}, {"inf", 1e6},  {"1e7", 1e6},     {"1000", 1000.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ScaleReadWith(c.text), c.scale) << (c.text ? c.text : "(unset)");
}

// ---- Clock and events -----------------------------------------------------------

PlatformEvent WakeEvent;

int RaiseWake(void *)
{
    PlatformRaiseEvent(&WakeEvent);
    return 0;
}

// Waits end at their deadline and never before it, fractions of a
// millisecond included; a raise is kept until a wait takes it, and two raises
// before a wait count as one.
TEST(Events, DeadlinesAreMetAndARaiseIsKeptUntilTaken)
{
    ASSERT_TRUE(PlatformCreateEvent(&WakeEvent));
    for (double ahead : {0.0, 0.4, 1.7, 5.0}) {
        double deadline = PlatformClock() + ahead;
        EXPECT_FALSE(PlatformWaitEvent(&WakeEvent, deadline)) << ahead;
        EXPECT_GE(PlatformClock(), deadline) << ahead;
        deadline = PlatformClock() + ahead;
        PlatformSleepUntil(deadline);
        EXPECT_GE(PlatformClock(), deadline) << ahead;
    }
    PlatformRaiseEvent(&WakeEvent);
    PlatformRaiseEvent(&WakeEvent);
    EXPECT_TRUE(PlatformWaitEvent(&WakeEvent, PlatformClock() + 1000.0));
    EXPECT_FALSE(PlatformWaitEvent(&WakeEvent, PlatformClock())); // taken once only

    static PlatformThread slot;
    ASSERT_TRUE(PlatformStartThread(&slot, RaiseWake, nullptr));
    EXPECT_TRUE(PlatformWaitEvent(&WakeEvent, PLATFORM_FOREVER));
    PlatformJoinThread(&slot);
    PlatformDestroyEvent(&WakeEvent);
    EXPECT_EQ(WakeEvent.ready, 0);
    PlatformDestroyEvent(&WakeEvent); // a cleared event is left alone
}

} // namespace
