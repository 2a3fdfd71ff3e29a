// The guidance runtime's pure helpers, one table of cases each: rounding
// and truncation to whole numbers, angle differences, the distance to a
// point (the short way across the 180 degree meridian) and the clock time
// of an estimate.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "fmc/guidance.h"

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

TEST(RoundAway, HalvesAwayFromZeroAndBoundedEnds)
{
    struct Case {
        double x;
        int32_t rounded;
    } cases[] = {
        {2.5, 3},     {-2.5, -3},        {2.4999, 2},      {-0.5, -1},      {0.0, 0},
        {0.49, 0},    {-0.49, 0},        {359.6, 360},     {NaN, 0},        {1e12, INT32_MAX},
        {-1e12, INT32_MIN}, {Inf, INT32_MAX}, {-Inf, INT32_MIN},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RoundAway(c.x), c.rounded) << c.x;
}

TEST(TruncateToInt, TowardZeroAndBoundedEnds)
{
    struct Case {
        double x;
        int32_t truncated;
    } cases[] = {
        {2.9, 2}, {-2.9, -2}, {0.99, 0}, {NaN, 0}, {Inf, INT32_MAX}, {-Inf, INT32_MIN}, {3e9, INT32_MAX},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TruncateToInt(c.x), c.truncated) << c.x;
}

TEST(WrapDegrees, IntoMinus180To180)
{
    struct Case {
        double degrees;
        double wrapped;
    } cases[] = {
        {5.0 - 355.0, 10.0}, {355.0 - 5.0, -10.0}, {180.0, 180.0}, {-180.0, -180.0},
        {540.0, 180.0},      {-190.0, 170.0},      {720.0, 0.0},   {-340.0, 20.0},
        {29.5, 29.5},        {NaN, 0.0},           {Inf, 0.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(WrapDegrees(c.degrees), c.wrapped) << c.degrees;
}

TEST(PointDistance, ShortWayAcrossEitherMeridian)
{
    const double k = LongitudeScale(0.0); // NM a degree on the equator
    EXPECT_NEAR(k, 60.0044, 1e-4);
    struct Case {
        double lonA, lonW;
        double deltaLon;
    } cases[] = {
        {170.0, -170.0, 20.0},   // the date line, eastbound
        {-170.0, 170.0, -20.0},  // and westbound
        {100.0, -10.0, -110.0},  // west through 0, not 250 east
        {30.0, -170.0, 160.0},   // east through 180, not 200 west
        {-10.0, 10.0, 20.0},     // across the zero meridian
    };
    for (const Case &c : cases) {
        double deltaLon = 0.0, deltaLat = 0.0;
        double d = PointDistance(0.0, c.lonA, 0.0, c.lonW, k, &deltaLon, &deltaLat);
        EXPECT_DOUBLE_EQ(deltaLon, c.deltaLon) << c.lonA << " to " << c.lonW;
        EXPECT_DOUBLE_EQ(deltaLat, 0.0);
        EXPECT_NEAR(d, std::fabs(c.deltaLon) * k, 1e-9);
    }
    // North only: a minute of latitude is a nautical mile.
    double deltaLon = 1.0, deltaLat = 0.0;
    EXPECT_NEAR(PointDistance(1.0, 0.0, 1.0 + 12.37 / 60.0, 0.0, LongitudeScale(1.2), &deltaLon,
                              &deltaLat),
                12.37, 1e-9);
    EXPECT_DOUBLE_EQ(deltaLon, 0.0);
    // Both components: 3-4-5.
    EXPECT_NEAR(PointDistance(0.0, 0.0, 4.0 / 60.0, 3.0 / k, k, nullptr, nullptr), 5.0, 1e-9);
}

TEST(CourseToPoint, LongitudeCountsByTheCosineOfLatitude)
{
    // A degree of longitude is cos(latitude) of a degree of latitude: at 60
    // degrees a point 1 degree east and 0.5 north lies north-east, not at 63.
    struct Case {
        double latitude, deltaLon, deltaLat;
        int32_t course;
    } cases[] = {
        {0.0, 1.0, 1.0, 45},    {60.0, 1.0, 0.5, 45},   {60.0, -1.0, 0.5, 315},
        {-60.0, 1.0, -0.5, 135}, {50.0, 0.0, -1.0, 180}, {50.0, -1.0, 0.0, 270},
        {50.0, 0.0, 1.0, 0},    {49.5, 0.6, 0.0, 90},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CourseToPoint(c.deltaLon, c.deltaLat, LongitudeScale(c.latitude)), c.course)
            << c.latitude << " " << c.deltaLon << " " << c.deltaLat;
    // At 51.4 N, 1 degree east and 0.8 south: 142, where the unscaled
    // difference would give 129.
    EXPECT_EQ(CourseToPoint(1.0, -0.8, LongitudeScale(51.4)), 142);
}

TEST(EstimatedClockTime, LastPassagePlusPlannedTimePlusOneMinute)
{
    struct Case {
        int32_t lastHours, lastMinutes, pointHours, pointMinutes;
        const char *lastAta;
        const char *eta;
    } cases[] = {
        {0, 40, 1, 5, "1450z", "1516z"},        // minutes borrow, then carry
        {0, 40, 1, 0, "2350z", "0011z"},        // past midnight
        {0, 0, 0, 25, "", "0026z"},             // never stamped: from 00:00
        {0, 0, 30, 0, "1000z", "1601z"},        // a day and more of planned time
        {0, 0, 47, 59, "2359z", "2359z"},       // two days less a minute later
        {2, 0, 1, 0, "0030z", "2331z"},         // plan times running backwards
        {0, 0, 0, 99, "0000z", "0140z"},        // minutes fields beyond 59
        {0, 0, 99999999, 0, "0000z", "1501z"},  // no overflow of large fields
        {-5, 0, 0, 0, "0000z", "0501z"},        // a negative field
        {0, 0, 0, 0, "9", "0901z"},             // a stamp cut short: hours only
    };
    for (const Case &c : cases) {
        char eta[6] = "xxxxx";
        EstimatedClockTime(c.lastHours, c.lastMinutes, c.pointHours, c.pointMinutes, c.lastAta, eta);
        EXPECT_STREQ(eta, c.eta) << c.lastAta << " " << c.lastHours << ":" << c.lastMinutes
                                 << " to " << c.pointHours << ":" << c.pointMinutes;
    }
}

} // namespace
