// The loader against a plan block name that another instrument still holds
// with a size of its own: the plan is copied no further than that block
// reaches, and only records inside it are indexed. (A scenario cannot make
// such a block: within one simhost the gauge itself releases every block it
// made. This test plays the other instrument with the platform layer.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

class LoaderBlock : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Blocks of these names left by an earlier program would stand in for
        // the ones this test makes.
        // Only this run's names (with its GAUGE_SHM_PREFIX), never another
        // program's.
        const char *prefix = getenv("GAUGE_SHM_PREFIX");
        for (const char *name : {"fltplanMap0", "fltplanMap1"})
            shm_unlink(("/" + std::string(prefix != nullptr ? prefix : "") + name).c_str());
        dir_ = std::filesystem::temp_directory_path() /
               ("loader_block_test." + std::to_string(getpid()));
        std::filesystem::create_directories(dir_ / "NavData" / "FlightPlans");
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        plan_ = "[WAYPOINTS]\r\n" + Record("AAA") + "\r\n" + Record("BBB") + "\r\n" +
                Record("CCC") + "\r\n";
        FILE *file = fopen("NavData/FlightPlans/P.pln", "wb");
        fwrite(plan_.data(), 1, plan_.size(), file);
        fclose(file);
        ReleasePlanBlock();
        FlightPlan.BlockNameToggle = 0; // the next block is "fltplanMap1"
    }
    void TearDown() override
    {
        ReleasePlanBlock();
        PlatformCloseSharedBlock(&other_);
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    void Load()
    {
        ListPage = 1;
        TextCopy(PlanPathList[0], PATH_ENTRY_SIZE, "NavData\\FlightPlans\\P.pln");
        LoadFlightPlan(0);
    }

    std::filesystem::path dir_, old_;
    std::string plan_;
    PlatformSharedBlock other_ = {};
};

TEST_F(LoaderBlock, SmallerExistingBlockTakesWhatFits)
{
    // 200 bytes: record 0 whole (bytes 13 to 116), record 1 cut at byte 199.
    ASSERT_TRUE(PlatformOpenSharedBlock("fltplanMap1", 200, &other_));
    memset(other_.bytes, 'Z', other_.size);
    Load();
    ASSERT_NE(FlightPlan.blockView.bytes, nullptr);
    EXPECT_EQ(FlightPlan.blockView.size, 200u);
    EXPECT_EQ(memcmp(other_.bytes, plan_.data(), 13 + WAYPOINT_RECORD_LENGTH), 0);
    EXPECT_EQ(other_.bytes[13 + WAYPOINT_RECORD_LENGTH], 0);
    EXPECT_EQ(memcmp(other_.bytes + 118, plan_.data() + 118, 199 - 118), 0);
    EXPECT_EQ(other_.bytes[199], 0);
    EXPECT_EQ(FlightPlan.LastWaypointIndex, 1);
    ASSERT_NE(WaypointAt(1), nullptr);
    EXPECT_EQ(std::string(WaypointAt(1) + WPT_IDENT, 5), "BBB  ");
    EXPECT_EQ(WaypointAt(1)[199 - 118], '\0'); // its columns past the block read empty
    EXPECT_EQ(WaypointAltitude(WaypointAt(1)), 1000);
    EXPECT_EQ(WaypointDistance(WaypointAt(1)), 0.0);
    EXPECT_EQ(WaypointAt(2), nullptr);
}

TEST_F(LoaderBlock, LargerExistingBlockHoldsThePlanAtItsStart)
{
    ASSERT_TRUE(PlatformOpenSharedBlock("fltplanMap1", 1000, &other_));
    memset(other_.bytes, 'Z', other_.size);
    Load();
    EXPECT_EQ(FlightPlan.textSize, plan_.size());
    EXPECT_EQ(memcmp(other_.bytes, plan_.data(), 116), 0);
    EXPECT_EQ(other_.bytes[plan_.size() - 1], 0);
    EXPECT_EQ(FlightPlan.LastWaypointIndex, 2);
    EXPECT_EQ(std::string(WaypointAt(2) + WPT_IDENT, 5), "CCC  ");
}

} // namespace
