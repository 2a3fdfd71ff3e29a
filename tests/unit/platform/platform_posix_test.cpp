// The posix platform layer: the plan folder listing (extension in any case,
// the first names in sorted order whatever order the folder gives them in,
// plain files only, names that fit), paths too long to hold, which are
// refused rather than cut, files that are not plain files, which are refused
// at once, the state file's replacement, named blocks made fresh by their
// one creator; the clock's deadlines and the wake-up events.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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
    // A backslash is a folder separator in the gauges' paths: "b\\c.pln"
    // would open b/c.pln, so it is not listed.
    for (const char *name : {"zulu.pln", "ALPHA.PLN", "mike.Pln", "bravo.txt", "charlie.pln", "b\\c.pln"})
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

TEST(PlatformListFiles, ListsPlainFilesWhoseNamesFit)
{
    TempFolder folder;
    // A backslash is a folder separator in the gauges' paths: "d\e.pln"
    // would open d/e.pln, so it is not listed.
    for (const char *name : {"a.pln", "bbbbbbbbbb.pln", "c.pln", "d\\e.pln"})
        folder.touch(name);
    std::filesystem::create_directory(folder.path / "folder.pln");
    ASSERT_EQ(mkfifo((folder.path / "pipe.pln").c_str(), 0600), 0);
    std::string pattern = folder.path.string() + "\\*.pln";
    char names[8][PLATFORM_MAX_PATH];
    int count = PlatformListFiles(pattern.c_str(), names, 8, 5);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(names[0], "a.pln");
    EXPECT_STREQ(names[1], "c.pln");
}

// Opening a pipe with no writer would wait for one. A writer comes after two
// seconds whatever happens, so that a wait shows as a slow call, not a hung
// test.
TEST(PlatformFiles, PipesAndFoldersAreRefusedAtOnce)
{
    TempFolder folder;
    std::string pipe = (folder.path / "pipe.pln").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path / "folder.pln");
    std::string dir = (folder.path / "folder.pln").string();
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 200 && !done.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            close(fd);
    });
    auto start = std::chrono::steady_clock::now();
    PlatformFileView view;
    char buffer[16];
    for (const std::string &path : {pipe, dir}) {
        EXPECT_FALSE(PlatformMapFile(path.c_str(), &view)) << path;
        EXPECT_EQ(PlatformReadTextFile(path.c_str(), buffer, sizeof buffer), -1) << path;
        // Neither is replaced by a file either.
        EXPECT_FALSE(PlatformReplaceTextFile(path.c_str(), "x", 1)) << path;
    }
    auto took = std::chrono::steady_clock::now() - start;
    done.store(true);
    writer.join();
    EXPECT_LT(took, std::chrono::seconds(1));
    struct stat st;
    ASSERT_EQ(stat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(PlatformFiles, ReplaceWritesATemporaryFileOfItsOwn)
{
    TempFolder folder;
    std::string path = (folder.path / "fp.tmp").string();
    // Another process in the middle of its own save.
    std::string other = path + ".new";
    FILE *f = fopen(other.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("OTHER", f);
    fclose(f);

    ASSERT_TRUE(PlatformReplaceTextFile(path.c_str(), "MINE\r\n", 6));
    char buffer[32];
    EXPECT_EQ(PlatformReadTextFile(path.c_str(), buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "MINE\r\n");
    EXPECT_EQ(PlatformReadTextFile(other.c_str(), buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "OTHER");
    // Nothing of this process is left beside it.
    int entries = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder.path))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 2);
}

// The system's name of a block, with this run's prefix.
std::string SystemName(const std::string &name)
{
    const char *prefix = getenv("GAUGE_SHM_PREFIX");
    std::string path = "/";
    path += prefix != nullptr ? prefix : "";
    path += name;
    return path;
}

TEST(PlatformCreateSharedBlock, ALiveBlockIsNeverOpenedALeftOneIsMadeAfresh)
{
    std::string name = "platformTestBlock" + std::to_string(getpid());
    shm_unlink(SystemName(name).c_str());

    PlatformSharedBlock first, second, third;
    ASSERT_TRUE(PlatformCreateSharedBlock(name.c_str(), 60, &first));
    EXPECT_EQ(first.created, 1);
    EXPECT_EQ(first.size, 60u);
    memset(first.bytes, 'A', 60);
    // Held by its creator, in this process or another: refused.
    EXPECT_FALSE(PlatformCreateSharedBlock(name.c_str(), 100, &second));
    EXPECT_EQ(second.bytes, nullptr);
    // A reader opens it by name as before.
    ASSERT_TRUE(PlatformAttachSharedBlock(name.c_str(), &third));
    EXPECT_EQ(third.bytes[0], 'A');
    PlatformCloseSharedBlock(&third);
    // Once let go, the name is free again.
    PlatformCloseSharedBlock(&first);
    ASSERT_TRUE(PlatformCreateSharedBlock(name.c_str(), 60, &first));
    EXPECT_EQ(first.bytes[0], 0);
    PlatformCloseSharedBlock(&first);

    // A name whose maker died: no lock on it, bytes and a size of its own,
    // or no size at all. It is made afresh, never opened.
    for (off_t size : {(off_t)4096, (off_t)0}) {
        int fd = shm_open(SystemName(name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, size), 0);
        if (size > 0) {
            ASSERT_EQ(pwrite(fd, "STALE", 5, 0), 5);
        }
        close(fd);
        ASSERT_TRUE(PlatformCreateSharedBlock(name.c_str(), 60, &second)) << size;
        EXPECT_EQ(second.size, 60u);
        EXPECT_EQ(second.bytes[0], 0);
        ASSERT_TRUE(PlatformAttachSharedBlock(name.c_str(), &third));
        EXPECT_EQ(third.size, 60u);
        PlatformCloseSharedBlock(&third);
        PlatformCloseSharedBlock(&second);
    }
    EXPECT_FALSE(PlatformAttachSharedBlock(name.c_str(), &third));
}

} // namespace
