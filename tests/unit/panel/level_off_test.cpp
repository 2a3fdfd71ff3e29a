// LevelOff's arithmetic: the altitude in the display unit, cut to hundreds,
// rounded up only past 50 while not descending.
#include <gtest/gtest.h>

#include <limits>

#include "panel/level_off.h"

struct LevelOffCase {
    double altitudeMetres;
    double units;
    double verticalSpeed;
    uint32_t event;
    int32_t value;
};

static const LevelOffCase Cases[] = {
    // 1235 m is 4051 ft: rounds up in a climb, down in a descent.
    {1235.0, 0.0, 500.0, EVENT_ALTITUDE_SET_FEET, 4100},
    {1235.0, 0.0, -500.0, EVENT_ALTITUDE_SET_FEET, 4000},
    // 1234.5 m is 4050 ft: exactly 50 past never rounds up.
    {1234.5, 0.0, 500.0, EVENT_ALTITUDE_SET_FEET, 4000},
    {1234.5, 0.0, -500.0, EVENT_ALTITUDE_SET_FEET, 4000},
    // Metric altitudes are sent in metres; level flight rounds up.
    {1251.0, 2.0, 0.0, EVENT_ALTITUDE_SET_METRES, 1300},
    {1251.0, 2.0, -1.0, EVENT_ALTITUDE_SET_METRES, 1200},
    {1250.9, 2.0, 100.0, EVENT_ALTITUDE_SET_METRES, 1200},
    // Any other unit setting works in feet.
    {1251.0, 1.0, 0.0, EVENT_ALTITUDE_SET_FEET, 4100},
    // Below sea level nothing rounds up: -20 m is -65 ft.
    {-20.0, 0.0, 0.0, EVENT_ALTITUDE_SET_FEET, 0},
    {-200.0, 0.0, 500.0, EVENT_ALTITUDE_SET_FEET, -600},
    // Beyond 32 bits the altitude is held, and rounding up cannot overflow.
    {1e12, 0.0, 500.0, EVENT_ALTITUDE_SET_FEET, 2000000000},
    {-1e12, 2.0, 0.0, EVENT_ALTITUDE_SET_METRES, -2000000000},
    {std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0, EVENT_ALTITUDE_SET_FEET, 0},
    // A vertical speed that is not a number does not count as climbing.
    {1235.0, 0.0, std::numeric_limits<double>::quiet_NaN(), EVENT_ALTITUDE_SET_FEET, 4000},
};

TEST(LevelOff, SendsThePresentAltitudeInHundreds)
{
    for (const LevelOffCase &c : Cases) {
        LevelOffCommand command = LevelOffTarget(c.altitudeMetres, c.units, c.verticalSpeed);
        EXPECT_EQ(command.event, c.event) << c.altitudeMetres << " " << c.units << " " << c.verticalSpeed;
        EXPECT_EQ(command.value, c.value) << c.altitudeMetres << " " << c.units << " " << c.verticalSpeed;
    }
}
