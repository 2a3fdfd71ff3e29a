// The POSITION REF line and its change tests, from simulator values.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "fmc/position_text.h"
#include "fmc/variables.h"

namespace {

// Simulator units for a position in degrees; west longitudes as the
// simulator counts them, eastward from 0 up to a full circle.
double LatUnits(double degrees) { return degrees / LATITUDE_UNIT_DEGREES; }
double LonUnits(double degrees)
{
    return (degrees < 0 ? degrees + 360.0 : degrees) / LONGITUDE_UNIT_DEGREES;
}

struct Case {
    const char *what;
    PositionReading reading;
    const char *text;
};

const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(PositionText, FormatsLatitudeLongitudeAndSpeed)
{
    const Case cases[] = {
        {"plain north-west", {LatUnits(51.5), LonUnits(-0.125), 250.0, 0, 0, 0},
         "N51\xB0" "30.0  W000\xB0" "07.5  250"},
        {"south, minutes", {LatUnits(-33.5), LonUnits(151.25), 99.9, 0, 0, 0},
         "S33\xB0" "30.0  E151\xB0" "15.0  099"},
        {"a quarter degree west", {LatUnits(0.0), LonUnits(-0.25), 0, 0, 0, 0},
         "N00\xB0" "00.0  W000\xB0" "15.0  000"},
        {"190 degrees east is 170 west", {LatUnits(1.0), 190.0 / LONGITUDE_UNIT_DEGREES, 0, 0, 0, 0},
         "N01\xB0" "00.0  W170\xB0" "00.0  000"},
        {"minutes just below 60", {LatUnits(10.99999), LonUnits(10.99999), 0, 0, 0, 0},
         "N10\xB0" "59.9  E010\xB0" "59.9  000"},
        {"a signed longitude value", {LatUnits(1.0), -0.25 / LONGITUDE_UNIT_DEGREES, 0, 0, 0, 0},
         "N01\xB0" "00.0  W000\xB0" "15.0  000"},
        // Speed: only a wind from ahead counts.
        {"wind from behind", {0, 0, 200.7, 20, 180, 0}, "N00\xB0" "00.0  E000\xB0" "00.0  200"},
        {"wind square from the side", {0, 0, 200.7, 20, 90, 0}, "N00\xB0" "00.0  E000\xB0" "00.0  200"},
        {"wind 45 off the nose", {0, 0, 200, 20, 45, 0}, "N00\xB0" "00.0  E000\xB0" "00.0  185"},
        {"relative angle from heading", {0, 0, 200, 20, 100, 55}, "N00\xB0" "00.0  E000\xB0" "00.0  185"},
        {"315 counts as 45 ahead", {0, 0, 200, 20, 315, 0}, "N00\xB0" "00.0  E000\xB0" "00.0  185"},
        {"-271 counts as 89 ahead", {0, 0, 200, 10, 0, 271}, "N00\xB0" "00.0  E000\xB0" "00.0  199"},
        {"negative speed keeps its sign", {0, 0, 0, 5, 10, 10}, "N00\xB0" "00.0  E000\xB0" "00.0  -05"},
    };
    for (const Case &c : cases) {
        char text[33];
        EXPECT_TRUE(FormatPositionText(text, sizeof text, &c.reading)) << c.what;
        EXPECT_STREQ(text, c.text) << c.what;
        EXPECT_EQ(strlen(text), 24u) << c.what;
    }
}

// A value that cannot be shown stops the line where it stands.
TEST(PositionText, StopsAtAValueThatCannotBeShown)
{
    const Case cases[] = {
        {"latitude not a number", {NaN, 0, 200, 0, 0, 0}, ""},
        {"latitude past any degree count", {1e300, 0, 200, 0, 0, 0}, ""},
        {"longitude infinite", {LatUnits(-33.5), INFINITY, 200, 0, 0, 0}, "S33\xB0" "30.0   "},
        {"wind direction not a number", {0, 0, 200, 0, NaN, 0},
         "N00\xB0" "00.0  E000\xB0" "00.0  "},
        {"speed past any knot count", {0, 0, 1e12, 0, 0, 0}, "N00\xB0" "00.0  E000\xB0" "00.0  "},
    };
    for (const Case &c : cases) {
        char text[33];
        memset(text, 'x', sizeof text);
        EXPECT_FALSE(FormatPositionText(text, sizeof text, &c.reading)) << c.what;
        EXPECT_STREQ(text, c.text) << c.what;
    }
}

// Large but convertible values make long texts: they stay inside the
// destination, whatever its size.
TEST(PositionText, NeverWritesPastItsDestination)
{
    PositionReading wide = {LatUnits(-2e9), 2e9 / LONGITUDE_UNIT_DEGREES, -2e9, 0, 0, 0};
    for (size_t capacity : {1u, 5u, 11u, 25u, 33u}) {
        std::unique_ptr<char[]> text(new char[capacity]);
        FormatPositionText(text.get(), capacity, &wide);
        EXPECT_LT(strlen(text.get()), capacity);
    }
    char text[33];
    EXPECT_TRUE(FormatPositionText(text, sizeof text, &wide));
    // The longitude is written from position 10 whatever the latitude's
    // length, and the whole is cut at the destination.
    EXPECT_EQ(std::string(text), "S200000000E1999999640\xB0" "00.0  -200");
}

TEST(PositionText, ChangeTests)
{
    struct ChangeCase {
        const char *what;
        double latFrom, latTo, lonFrom, lonTo, speedFrom, speedTo;
        int changes;
    };
    const double lonStep = 1.0 / 4.92219002016129e-7; // 2031616 units
    const ChangeCase cases[] = {
        {"nothing moved", 1234, 1234, 5e13, 5e13, 200.5, 200.5, 0},
        {"latitude within its ten units", 11, 19.9, 0, 0, 0, 0, 0},
        {"latitude across a multiple of ten", 19.9, 20.1, 0, 0, 0, 0, 1},
        {"longitude within its step", 0, 0, 1, lonStep - 1, 0, 0, 0},
        {"longitude across its step", 0, 0, lonStep - 1, lonStep + 1, 0, 0, 1},
        {"speed within a knot", 0, 0, 0, 0, 200.1, 200.9, 0},
        {"speed across a knot", 0, 0, 0, 0, 199.9, 200.1, 1},
        {"all three", 0, 100, 0, 3 * lonStep, 0, 250, 3},
        {"cleared memory against a position", 0, LatUnits(45), 0, LonUnits(7), 0, 0, 2},
    };
    for (const ChangeCase &c : cases) {
        HostVariable lat = {0x47, {0, 0}, c.latTo, c.latFrom};
        HostVariable lon = {0x48, {0, 0}, c.lonTo, c.lonFrom};
        HostVariable speed = {0x3D, {0, 0}, c.speedTo, c.speedFrom};
        EXPECT_EQ(PositionChangeCount(&lat, &lon, &speed), c.changes) << c.what;
    }
}

} // namespace
