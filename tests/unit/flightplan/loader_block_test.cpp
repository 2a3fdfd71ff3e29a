// The loader against plan block names that other instruments hold: another
// FMC's live block is never opened or written (the load takes the next free
// name, or fails with OPEN ERROR #2 when none is free, keeping the plan it
// had), and a name left behind by a process that died is made afresh. The
// other instruments are played with the platform layer in this process; a
// scenario cannot hold ten names at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "fmc/flightplan.h"
#include "fmc/screen.h"
#include "host/bounded_text.h"
#include "platform/platform.h"

namespace {

std::string Record(const char *ident)
{
    char buffer[WAYPOINT_RECORD_LENGTH + 1];
    snprintf(buffer, sizeof buffer, "WPT  %-5.5s  %-25.25s 000.00  %-14.14s%-14.14s %5d  %03d  %-8.1f%02d:%02d   ",
             ident, "NAME", "N10 00 00.00", "E010 00 00.00", 1000, 90, 10.0, 0, 1);
    return buffer;
}

// The system's name of a plan block, with this run's prefix.
std::string SystemName(int digit)
{
    const char *prefix = getenv("GAUGE_SHM_PREFIX");
    std::string name = "/";
    name += prefix != nullptr ? prefix : "";
    name += "fltplanMap";
    name += std::to_string(digit);
    return name;
}

std::string BlockName(int digit) { return "fltplanMap" + std::to_string(digit); }

class LoaderBlock : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Names left by an earlier program would stand in for this test's.
        for (int digit = 0; digit <= 9; ++digit)
            shm_unlink(SystemName(digit).c_str());
        dir_ = std::filesystem::temp_directory_path() /
               ("loader_block_test." + std::to_string(getpid()));
        std::filesystem::create_directories(dir_ / "NavData" / "FlightPlans");
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        plan_ = "[WAYPOINTS]\r\n" + Record("AAA") + "\r\n" + Record("BBB") + "\r\n" +
                Record("CCC") + "\r\n";
        Write("P.pln", plan_);
        Write("Q.pln", "AIRCRAFT=Q\r\n" + plan_);
        ReleasePlanBlock();
        FlightPlan.BlockNameToggle = 0; // the next block is "fltplanMap1"
    }
    void TearDown() override
    {
        ReleasePlanBlock();
        for (PlatformSharedBlock &block : others_)
            PlatformCloseSharedBlock(&block);
        for (int digit = 0; digit <= 9; ++digit)
            shm_unlink(SystemName(digit).c_str());
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    static void Write(const char *name, const std::string &text)
    {
        FILE *file = fopen((std::string("NavData/FlightPlans/") + name).c_str(), "wb");
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }
    static void Load(const char *name)
    {
        ListPage = 1;
        TextCopy(PlanPathList[0], PATH_ENTRY_SIZE, (std::string("NavData\\FlightPlans\\") + name).c_str());
        LoadFlightPlan(0);
    }
    // Another FMC's live block under `digit`, filled with 'Z'.
    void Hold(int digit)
    {
        ASSERT_TRUE(PlatformCreateSharedBlock(BlockName(digit).c_str(), 200, &others_[digit]));
        memset(others_[digit].bytes, 'Z', others_[digit].size);
    }
    bool Untouched(int digit) const
    {
        const PlatformSharedBlock &block = others_[digit];
        for (uint32_t i = 0; i < block.size; ++i)
            if (block.bytes[i] != 'Z')
                return false;
        return block.size == 200;
    }

    std::filesystem::path dir_, old_;
    std::string plan_;
    PlatformSharedBlock others_[10] = {};
};

TEST_F(LoaderBlock, AHeldNameIsPassedForTheNextFreeOne)
{
    Hold(1);
    Hold(2);
    Load("P.pln");
    ASSERT_NE(FlightPlan.blockView.bytes, nullptr);
    EXPECT_STREQ(FlightPlan.blockView.name, "fltplanMap3");
    EXPECT_EQ(FlightPlan.blockView.size, plan_.size());
    EXPECT_TRUE(Untouched(1));
    EXPECT_TRUE(Untouched(2));
    EXPECT_EQ(FlightPlan.LastWaypointIndex, 2);
    EXPECT_EQ(std::string(WaypointAt(2) + WPT_IDENT, 5), "CCC  ");

    // The next load comes to the digit 0, which is free; the FMC's own block
    // under "fltplanMap3" goes once the new one is made.
    Load("Q.pln");
    EXPECT_STREQ(FlightPlan.blockView.name, "fltplanMap0");
    PlatformSharedBlock old;
    EXPECT_FALSE(PlatformAttachSharedBlock("fltplanMap3", &old));
    // Then the digit 1 again, still held: its own "fltplanMap0" is no
    // obstacle, the load takes "fltplanMap3".
    Load("P.pln");
    EXPECT_STREQ(FlightPlan.blockView.name, "fltplanMap3");
    EXPECT_TRUE(Untouched(1));
}

TEST_F(LoaderBlock, NoFreeNameFailsAndKeepsTheLoadedPlan)
{
    Load("Q.pln"); // "fltplanMap1", this FMC's own
    ASSERT_STREQ(FlightPlan.blockView.name, "fltplanMap1");
    for (int digit : {0, 2, 3, 4, 5, 6, 7, 8, 9})
        Hold(digit);
    // The toggle gives 0, held; 2 to 9 are held; the FMC's own block keeps
    // its name and its plan.
    TextCopy(DataList[0], DATA_ENTRY_SIZE, "P");
    Load("P.pln");
    EXPECT_STREQ(DataList[0], ">>> OPEN ERROR #2");
    EXPECT_STREQ(FlightPlan.blockView.name, "fltplanMap1");
    EXPECT_STREQ(FlightPlan.AircraftPerformance.aircraft, "Q");
    EXPECT_EQ(FlightPlan.LastWaypointIndex, 2);
    EXPECT_EQ(std::string(WaypointAt(1) + WPT_IDENT, 5), "BBB  ");
    for (int digit : {0, 2, 3, 4, 5, 6, 7, 8, 9})
        EXPECT_TRUE(Untouched(digit)) << digit;
}

TEST_F(LoaderBlock, ANameLeftByADeadProcessIsMadeAfresh)
{
    // A block whose maker ended without letting go: a name, 'Z' bytes, a
    // size of its own, and nobody holding it.
    int fd = shm_open(SystemName(1).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 4096), 0);
    void *bytes = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ASSERT_NE(bytes, MAP_FAILED);
    memset(bytes, 'Z', 4096);
    munmap(bytes, 4096);
    close(fd);

    Load("P.pln");
    EXPECT_STREQ(FlightPlan.blockView.name, "fltplanMap1");
    EXPECT_EQ(FlightPlan.blockView.size, plan_.size());
    PlatformSharedBlock reader;
    ASSERT_TRUE(PlatformAttachSharedBlock("fltplanMap1", &reader));
    EXPECT_EQ(reader.size, plan_.size());
    EXPECT_EQ(memcmp(reader.bytes, plan_.data(), 13 + WAYPOINT_RECORD_LENGTH), 0);
    PlatformCloseSharedBlock(&reader);
}

} // namespace
