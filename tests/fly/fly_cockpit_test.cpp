// Working the FMC as `simhost fly` does, on the real NavComputer library:
// the plan's row found on LOAD A FLIGHT PLAN across list pages, a plan that
// is not listed, and the FMC's keys pressed at their areas.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include "flight/fly_cockpit.h"
#include "simhost/gauge.h"
#include "simhost/host_state.h"

namespace fs = std::filesystem;

namespace {

// Eight copies of the sample plan, P01 to P08, each departing from its own
// airport (AP01 ...), so the ROUTE page tells which one loaded: two list
// pages of six rows.
class FmcCockpit : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() /
               ("fly_cockpit_" + std::string(test) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "NavData" / "FlightPlans");
        fs::create_directories(dir_ / "Gauges");
        std::ifstream in(SAMPLE_PLAN, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_NE(text.find("AIRPORT=KLAX"), std::string::npos);
        for (int i = 1; i <= 8; ++i) {
            std::string n = i < 10 ? "0" : "";
            n += std::to_string(i);
            std::string plan = text;
            plan.replace(plan.find("AIRPORT=KLAX"), 12, "AIRPORT=AP" + n);
            std::ofstream(dir_ / "NavData" / "FlightPlans" / ("P" + n + ".pln"), std::ios::binary) << plan;
        }
        previous_ = fs::current_path();
        fs::current_path(dir_);
        Host().events.SetPanelThread();
        std::string why;
        std::unique_ptr<Gauge> gauge = Gauge::Load(FMC_LIBRARY, "NavComputer", &why);
        ASSERT_TRUE(gauge) << why;
        Host().gauges.push_back(std::move(gauge));
        fmc_ = Host().gauges.back().get();
        frame();
    }

    void TearDown() override
    {
        while (!Host().gauges.empty()) {
            Host().gauges.back()->Unload();
            Host().gauges.pop_back();
        }
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    void frame() { fmc_->Frame(); }

    fs::path dir_, previous_;
    Gauge *fmc_ = nullptr;
};

TEST_F(FmcCockpit, FindsThePlansRowOnAnyListPage)
{
    struct Case {
        const char *name;
        const char *departure;
    };
    for (Case c : {Case{"P08", "AP08"}, Case{"p03", "AP03"}, Case{"P06", "AP06"}}) {
        std::string why;
        ASSERT_TRUE(SelectFmcPlan(*fmc_, c.name, [this] { frame(); }, &why)) << c.name << ": " << why;
        EXPECT_NE(ScreenLine(*fmc_, 0).find("ROUTE"), std::string::npos) << c.name;
        EXPECT_EQ(ScreenLine(*fmc_, 4).substr(0, 4), c.departure) << c.name;
    }
}

TEST_F(FmcCockpit, APlanThatIsNotListedIsReported)
{
    std::string why;
    EXPECT_FALSE(SelectFmcPlan(*fmc_, "P09", [this] { frame(); }, &why));
    EXPECT_EQ(why, "the FMC does not list the plan P09");
}

TEST_F(FmcCockpit, KeysAndPages)
{
    EXPECT_EQ(ProgressToIdent(*fmc_), ""); // MENU: no TO row
    std::string why;
    ASSERT_TRUE(SelectFmcPlan(*fmc_, "P01", [this] { frame(); }, &why)) << why;
    PressFmcKey(*fmc_, FmcKey::Legs);
    frame();
    EXPECT_NE(ScreenLine(*fmc_, 0).find("ACT RTE LEGS"), std::string::npos);
    EXPECT_TRUE(FmcExecOffShown(*fmc_));
    // The aircraft somewhere off the origin, so that passes run and fill
    // the PROGRESS rows.
    Host().variables.Set(0x47, 33.9 / 8.998425275576774e-6);
    Host().variables.Set(0x48, (360.0 - 118.4) / 1.2789770768341244e-12);
    PressFmcKey(*fmc_, FmcKey::Exec);
    PressFmcKey(*fmc_, FmcKey::Prog);
    frame();
    frame();
    EXPECT_TRUE(FmcExecShown(*fmc_));
    EXPECT_FALSE(FmcExecOffShown(*fmc_));
    EXPECT_EQ(ProgressToIdent(*fmc_), "SXC");
    Host().events.Drain();
}

} // namespace
