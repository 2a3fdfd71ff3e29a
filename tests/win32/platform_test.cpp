// The win32 platform layer against the real system: file views, named blocks
// in the paging file, directory search, text file replacement, threads, the
// time scale and the program's own resources. Run under Wine by the test
// command. Each test works in a fresh folder under the system's temporary
// folder, which it removes again.
#include "platform/platform.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadWhole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A fresh folder for one test, removed with its files afterwards.
class Scratch : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        char temp[MAX_PATH];
        ASSERT_NE(GetTempPathA(sizeof temp, temp), 0u);
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(temp) + "gauge_platform_" + std::to_string(GetCurrentProcessId()) + "_" +
              info->name();
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr)) << dir;
    }

    void TearDown() override { Remove(dir); }

    static void Remove(const std::string &folder)
    {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::string name = found.cFileName;
                if (name == "." || name == "..")
                    continue;
                std::string path = folder + "\\" + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(path);
                else
                    DeleteFileA(path.c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(folder.c_str());
    }

    std::string Path(const char *name) const { return dir + "\\" + name; }
};

// ---- File views -------------------------------------------------------------

using FileViews = Scratch;

TEST_F(FileViews, MapsAWholeFileAndAnEmptyOneAsZeroBytes)
{
    const std::string cases[] = {std::string("[WAYPOINTS]\r\n\0x\r\n", 18), ""};
    for (const std::string &content : cases) {
        WriteWhole(Path("plan.pln"), content);
        PlatformFileView view;
        ASSERT_TRUE(PlatformMapFile(Path("plan.pln").c_str(), &view)) << content.size();
        EXPECT_EQ(view.size, content.size());
        if (content.empty())
            EXPECT_EQ(view.bytes, nullptr);
        else
            EXPECT_EQ(std::string((const char *)view.bytes, view.size), content);
        PlatformUnmapFile(&view);
        EXPECT_EQ(view.bytes, nullptr);
        // Released: the file can be replaced and removed again.
        EXPECT_TRUE(DeleteFileA(Path("plan.pln").c_str()));
    }
}

TEST_F(FileViews, AMissingFileOrAFolderDoesNotMap)
{
    CreateDirectoryA(Path("folder.pln").c_str(), nullptr);
    for (const char *name : {"missing.pln", "folder.pln"}) {
        PlatformFileView view;
        view.size = 7;
        EXPECT_FALSE(PlatformMapFile(Path(name).c_str(), &view)) << name;
        EXPECT_EQ(view.bytes, nullptr);
        EXPECT_EQ(view.size, 0u);
        PlatformUnmapFile(&view); // a cleared view is left alone
    }
}

// ---- Named blocks -------------------------------------------------------------

std::string BlockName(const char *stem)
{
    return std::string(stem) + std::to_string(GetCurrentProcessId());
}

TEST(SharedBlocks, AFreshBlockHoldsWhatWasAskedZeroFilledAndIsSharedByName)
{
    std::string name = BlockName("GaugeTestBlock");
    PlatformSharedBlock first, second, third;
    ASSERT_TRUE(PlatformOpenSharedBlock(name.c_str(), 60, &first));
    EXPECT_EQ(first.size, 60u);
    EXPECT_EQ(first.created, 1);
    for (uint32_t i = 0; i < first.size; ++i)
        ASSERT_EQ(first.bytes[i], 0) << i;

    // Another opener of the same name reaches the same bytes, and within
    // the creator's process sees the size it was made with (the system only
    // keeps whole pages).
    ASSERT_TRUE(PlatformAttachSharedBlock(name.c_str(), &second));
    EXPECT_EQ(second.size, 60u);
    memcpy(first.bytes, "NDMode=1", 8);
    EXPECT_EQ(memcmp(second.bytes, "NDMode=1", 8), 0);

    // Creating it again finds the existing block, which keeps its own size,
    // whatever was asked.
    ASSERT_TRUE(PlatformOpenSharedBlock(name.c_str(), 100000, &third));
    EXPECT_EQ(third.created, 0);
    EXPECT_EQ(third.size, 60u);
    EXPECT_EQ(memcmp(third.bytes, "NDMode=1", 8), 0);

    // Once its creator has let go, a block that others still hold shows
    // what its view holds: whole pages, never more.
    PlatformCloseSharedBlock(&first);
    PlatformSharedBlock fourth;
    ASSERT_TRUE(PlatformAttachSharedBlock(name.c_str(), &fourth));
    MEMORY_BASIC_INFORMATION info;
    ASSERT_EQ(VirtualQuery(fourth.bytes, &info, sizeof info), sizeof info);
    EXPECT_GE(fourth.size, 60u);
    EXPECT_LE(fourth.size, info.RegionSize);
    fourth.bytes[fourth.size - 1] = 0x5A; // the whole reported size is writable
    EXPECT_EQ(memcmp(fourth.bytes, "NDMode=1", 8), 0);

    PlatformCloseSharedBlock(&second);
    PlatformCloseSharedBlock(&third);
    PlatformCloseSharedBlock(&fourth);
    EXPECT_EQ(fourth.bytes, nullptr);

    // The block lived while someone held it; now a new one starts fresh.
    PlatformSharedBlock again;
    EXPECT_FALSE(PlatformAttachSharedBlock(name.c_str(), &again));
    ASSERT_TRUE(PlatformOpenSharedBlock(name.c_str(), 60, &again));
    EXPECT_EQ(again.created, 1);
    EXPECT_EQ(again.bytes[0], 0);
    PlatformCloseSharedBlock(&again);
}

TEST(SharedBlocks, CreateMakesAFreshBlockOrNone)
{
    std::string name = BlockName("GaugeTestFresh");
    PlatformSharedBlock first, second, reader;
    ASSERT_TRUE(PlatformCreateSharedBlock(name.c_str(), 60, &first));
    EXPECT_EQ(first.created, 1);
    EXPECT_EQ(first.size, 60u);
    memset(first.bytes, 'A', 60);
    // Held by someone: never opened, whatever size is asked.
    EXPECT_FALSE(PlatformCreateSharedBlock(name.c_str(), 60, &second));
    EXPECT_EQ(second.bytes, nullptr);
    ASSERT_TRUE(PlatformAttachSharedBlock(name.c_str(), &reader));
    EXPECT_EQ(reader.bytes[0], 'A');
    // Still held by the reader after its creator let go: still refused.
    PlatformCloseSharedBlock(&first);
    EXPECT_FALSE(PlatformCreateSharedBlock(name.c_str(), 60, &second));
    PlatformCloseSharedBlock(&reader);
    // Held by nobody: made afresh.
    ASSERT_TRUE(PlatformCreateSharedBlock(name.c_str(), 100, &second));
    EXPECT_EQ(second.size, 100u);
    EXPECT_EQ(second.bytes[0], 0);
    PlatformCloseSharedBlock(&second);
}

TEST(SharedBlocks, NothingToAttachToAndAnEmptyBlockFail)
{
    std::string name = BlockName("GaugeTestMissing");
    PlatformSharedBlock block;
    EXPECT_FALSE(PlatformAttachSharedBlock(name.c_str(), &block));
    EXPECT_EQ(block.bytes, nullptr);
    EXPECT_FALSE(PlatformOpenSharedBlock(name.c_str(), 0, &block));
    EXPECT_EQ(block.bytes, nullptr);
    PlatformCloseSharedBlock(&block); // a cleared block is left alone
}

// ---- Directory search -----------------------------------------------------------

using DirectorySearch = Scratch;

TEST_F(DirectorySearch, MatchesTheExtensionInAnyCaseSortedAndBounded)
{
    for (const char *name : {"b.pln", "A.PLN", "c.Pln", "d.txt", "e.plnx", "pln", "f.pl"})
        WriteWhole(Path(name), "x");
    CreateDirectoryA(Path("folder.pln").c_str(), nullptr);
    std::string pattern = dir + "\\*.pln";
    char names[8][PLATFORM_MAX_PATH];

    WriteWhole(Path("longer-name.pln"), "x");
    ASSERT_EQ(PlatformListFiles(pattern.c_str(), names, 8, 5), 3); // no folder, no longer name
    EXPECT_STREQ(names[0], "A.PLN");
    DeleteFileA(Path("longer-name.pln").c_str());

    struct Case {
        int maxNames;
        std::vector<std::string> expected;
    } cases[] = {
        {8, {"A.PLN", "b.pln", "c.Pln"}},
        {2, {"A.PLN", "b.pln"}}, // the first names in order, not the first found
        {0, {}},
    };
    for (const Case &c : cases) {
        int n = PlatformListFiles(pattern.c_str(), names, c.maxNames);
        std::vector<std::string> got(names, names + (n > 0 ? n : 0));
        EXPECT_EQ(got, c.expected) << "at most " << c.maxNames;
    }
    EXPECT_EQ(PlatformListFiles((dir + "\\missing\\*.pln").c_str(), names, 8), 0);
}

// ---- Text files -------------------------------------------------------------------

using TextFiles = Scratch;

TEST_F(TextFiles, ReplaceWritesAWholeNewFileAndLeavesNoTemporary)
{
    std::string path = Path("fp.tmp");
    for (const std::string &text : {std::string("NavData\\FlightPlans\\a.pln\r\n1\r\n4\r\n"), std::string("x")}) {
        ASSERT_TRUE(PlatformReplaceTextFile(path.c_str(), text.data(), (uint32_t)text.size()));
        EXPECT_EQ(ReadWhole(path), text);
        char buffer[128];
        EXPECT_EQ(PlatformReadTextFile(path.c_str(), buffer, sizeof buffer), (int)text.size());
        EXPECT_EQ(std::string(buffer), text);
    }
    std::string mine = path + "." + std::to_string(GetCurrentProcessId()) + ".new";
    EXPECT_EQ(GetFileAttributesA(mine.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(PlatformReplaceTextFile(Path("missing\\fp.tmp").c_str(), "x", 1));
    // A folder of that name is not replaced.
    CreateDirectoryA(Path("folder.tmp").c_str(), nullptr);
    EXPECT_FALSE(PlatformReplaceTextFile(Path("folder.tmp").c_str(), "x", 1));
}

TEST_F(TextFiles, ReplaceLeavesAnotherProcesssTemporaryFileAlone)
{
    std::string path = Path("fp.tmp");
    WriteWhole(path + ".new", "OTHER");
    ASSERT_TRUE(PlatformReplaceTextFile(path.c_str(), "MINE", 4));
    EXPECT_EQ(ReadWhole(path), "MINE");
    EXPECT_EQ(ReadWhole(path + ".new"), "OTHER");
}

TEST_F(TextFiles, ReadIsCutToTheBufferAndAMissingFileIsMinusOne)
{
    WriteWhole(Path("long.txt"), "hello");
    char buffer[3] = {'?', '?', '?'};
    EXPECT_EQ(PlatformReadTextFile(Path("long.txt").c_str(), buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "he");
    EXPECT_EQ(PlatformReadTextFile(Path("missing.txt").c_str(), buffer, sizeof buffer), -1);
    EXPECT_EQ(PlatformReadTextFile(Path("long.txt").c_str(), buffer, 0), -1);
}

// ---- Threads ------------------------------------------------------------------------

std::atomic<int> Gate{0};

int WaitForGate(void *)
{
    while (Gate.load() == 0)
        PlatformYield();
    return 0;
}

int EndWithStillActiveCode(void *) { return 259; }

TEST(Threads, RunsUntilItsRoutineEndsAndOneSlotHoldsOneThread)
{
    static PlatformThread slot;
    Gate.store(0);
    ASSERT_TRUE(PlatformStartThread(&slot, WaitForGate, nullptr));
    EXPECT_TRUE(PlatformThreadRunning(&slot));
    EXPECT_FALSE(PlatformStartThread(&slot, WaitForGate, nullptr)) << "the slot still runs one";
    Gate.store(1);
    PlatformJoinThread(&slot);
    EXPECT_FALSE(PlatformThreadRunning(&slot));
    PlatformJoinThread(&slot); // an empty slot returns at once
}

TEST(Threads, ARoutineResultOfStillActiveStillEnds)
{
    static PlatformThread slot;
    ASSERT_TRUE(PlatformStartThread(&slot, EndWithStillActiveCode, nullptr));
    ASSERT_EQ(WaitForSingleObject((HANDLE)slot.handle, INFINITE), WAIT_OBJECT_0);
    EXPECT_FALSE(PlatformThreadRunning(&slot));
    // The ended thread is released by the next start in the slot.
    Gate.store(1);
    ASSERT_TRUE(PlatformStartThread(&slot, WaitForGate, nullptr));
    PlatformJoinThread(&slot);
}

// ---- Time scale ---------------------------------------------------------------------

TEST(TimeScale, IsTakenFromTheEnvironmentOrOne)
{
    char text[64];
    DWORD n = GetEnvironmentVariableA("GAUGE_TIME_SCALE", text, sizeof text);
    double expected = n > 0 && n < sizeof text && atof(text) > 0 ? atof(text) : 1.0;
    EXPECT_DOUBLE_EQ(PlatformTimeScale(), expected);
    PlatformSleep(1); // short either way; must simply return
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

// ---- Resources ------------------------------------------------------------------------

TEST(Resources, FoundByTypeAndIdThroughTheModuleHandle)
{
    uintptr_t module = (uintptr_t)GetModuleHandleA(nullptr);
    std::string bitmap = ReadWhole(GAUGES_RESOURCE_DIR "/fmc_1000_bezel.bmp");
    std::string wave = ReadWhole(GAUGES_RESOURCE_DIR "/fmc_2001_click.wav");
    ASSERT_GT(bitmap.size(), 14u);
    ASSERT_FALSE(wave.empty());

    uint32_t size = 0;
    const unsigned char *bytes = PlatformFindResource(module, "BITMAP", 1000, &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string((const char *)bytes, size), bitmap.substr(14)) << "no file header";
    bytes = PlatformFindResource(module, "WAVE", 2001, &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string((const char *)bytes, size), wave);

    struct Missing {
        const char *type;
        uint32_t id;
    } missing[] = {{"WAVE", 2002}, {"BITMAP", 2001}, {"WAVE", 0x10000 + 2001}, {"WAVE", 0}, {nullptr, 2001}};
    for (const Missing &m : missing)
        EXPECT_EQ(PlatformFindResource(module, m.type, m.id, &size), nullptr) << m.id;
}

} // namespace
