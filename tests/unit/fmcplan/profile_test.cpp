// The vertical profile: the rates the FMC really selects, the A320's cruise
// speeds, the descent path's figures through the standard atmosphere, the
// routes and options no A320 can fly (refused, with the reason), and a
// short route given the highest cruise that fits.
#include <gtest/gtest.h>

#include "fmcplan/check.h"
#include "fmcplan/import.h"
#include "fmcplan/vertical_profile.h"

using namespace fmcplan;

TEST(Profile, TheFmcSelectsWholeHundredsAndSomeRatesAHundredShort)
{
    // Rates whose conversion to metres and back lands a hair short lose a
    // step: 1800 is flown as 1700.
    const std::pair<double, double> cases[] = {
        {1700, 1700}, {1800, 1700}, {2000, 2000}, {1350, 1300}, {900, 800}, {3500, 3400}};
    for (auto [header, flown] : cases)
        EXPECT_EQ(FlownRate(header), flown) << header;
}

TEST(Profile, CruiseSpeedsAnA320Flies)
{
    // Mach 0.78 to the 10 kt (264 kt at FL350), at most 300 kt, never past
    // Mach 0.82, 250 kt below 10,000 ft.
    const std::pair<double, double> cases[] = {
        {35000, 260}, {39000, 240}, {30000, 300}, {20000, 300}, {8000, 250}};
    for (auto [altitude, speed] : cases)
        EXPECT_EQ(CruiseSpeedAt(altitude), speed) << altitude;
}

TEST(Profile, TheDescentEnds950FtUpThreeMilesOut)
{
    ProfileFigures f;
    f.cruiseAltitude = 35000;
    f.climbSpeed = f.descentSpeed = 250;
    f.cruiseSpeed = 260;
    f.climbRate = 2000;
    f.descentRate = 1700;
    VerticalPath path(f, 0, 0);
    EXPECT_NEAR(path.DescentAltitude(3.0), 950, 1);
    EXPECT_NEAR(path.DescentAltitude(1.5), 475, 1);
    // From an independent integration of the true airspeed of 250 kt: the
    // descent from FL350 covers 113.3 NM (3.2 NM per 1000 ft), from 10,000
    // ft 27.0 NM.
    EXPECT_NEAR(path.DescentDistance(35000), 113.33, 0.05);
    EXPECT_NEAR(path.DescentDistance(10000), 27.00, 0.05);
    EXPECT_NEAR(path.DescentAltitude(27.0), 10000, 5);
}

namespace {

// A route from KAAA to KBBB through the given latitudes at 75 W.
std::string route(double fromFt, double toFt, std::initializer_list<double> latitudes)
{
    std::string fms = "I\n3 version\n1\n" + std::to_string(latitudes.size() - 1) + "\n";
    size_t i = 0;
    for (double lat : latitudes) {
        bool end = i == 0 || i + 1 == latitudes.size();
        fms += std::string(end ? "1 " : "11 ") + (i == 0 ? "KAAA" : end ? "KBBB" : "FIX" + std::to_string(i)) +
               " " + std::to_string((int)(i == 0 ? fromFt : end ? toFt : 0)) + " " +
               std::to_string(lat) + " -75.0\n";
        ++i;
    }
    return fms;
}

std::string refusal(const std::string &fms, const PlanOptions &options)
{
    try {
        ImportSource(fms, "r.fms", SourceFormat::Fms, options);
    } catch (const ImportError &e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(Profile, RoutesAndOptionsNoA320FliesAreRefusedWithTheReason)
{
    // A 5 NM hop from a field at 9843 ft to one at sea level.
    EXPECT_EQ(refusal(route(9843, 0, {40.0, 40.0833}), {}),
              "r.fms: the route (5.0 NM) is too short to climb and descend: a climb from 9843 ft "
              "to 10900 ft and a descent that ends 950 ft above the field 3.0 NM before it need "
              "36.1 NM");
    std::string far = route(0, 0, {40.0, 41.0, 42.0, 43.0});
    struct Case {
        PlanOptions options;
        const char *reason;
    };
    PlanOptions fast, steep, high, slow;
    fast.cruiseSpeed = 340;
    steep.climbRate = 6000;
    high.cruiseAltitude = 45000;
    slow.descentSpeed = 120;
    const Case cases[] = {
        {fast, "r.fms: a cruise speed of 340 kt at 30300 ft is Mach 0.89: past the A320's 350 kt and Mach 0.82"},
        {steep, "r.fms: a climb rate of 6000 ft/min cannot be flown: an A320 climbs at 500 ft to 4000 ft per minute"},
        {high, "r.fms: a cruise altitude of 45000 ft cannot be flown: the A320's ceiling is 39000 ft"},
        {slow, "r.fms: a descent speed of 120 kt cannot be flown: an A320 flies 180 kt to 350 kt indicated"}};
    for (const Case &c : cases)
        EXPECT_EQ(refusal(far, c.options), c.reason);
}

TEST(Profile, AShortRouteCruisesAsHighAsTheProfileFits)
{
    // 40 NM: too short for FL350; the cruise is lowered to what fits, and
    // the plan it makes passes the check, arrival height included.
    ImportResult r = ImportSource(route(0, 0, {40.0, 40.333, 40.6667}), "s.fms", SourceFormat::Fms, {});
    EXPECT_LT(r.plan.cruiseAltitude, 10000);
    EXPECT_GT(r.plan.cruiseAltitude, 4000);
    bool warned = false;
    for (const std::string &w : r.plan.warnings)
        warned |= w.find("too short to cruise at 35000 ft") != std::string::npos;
    EXPECT_TRUE(warned);
    CheckResult check = CheckPlan(r.text, "s.pln");
    EXPECT_EQ(check.errors + check.warnings, 0) << FormatCheck(check, "s.pln");
}
