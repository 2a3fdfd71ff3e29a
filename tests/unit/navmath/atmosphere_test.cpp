// The standard atmosphere against published ISA table values, and the
// airspeed conversions against published figures for an airliner's speeds.
#include <gtest/gtest.h>

#include "navmath/atmosphere.h"

using namespace navmath;

TEST(Atmosphere, TemperaturePressureAndSpeedOfSoundMatchTheTables)
{
    struct Row {
        double feet, kelvin, pascals, sound_kt;
    };
    // ICAO standard atmosphere tables: sea level, FL100, FL300, the
    // tropopause (36,089 ft) and FL400 in the isothermal layer, FL600.
    const Row rows[] = {
        {0, 288.15, 101325, 661.48},  {10000, 268.34, 69682, 638.33},
        {30000, 228.71, 30090, 589.32}, {36089, 216.65, 22632, 573.57},
        {40000, 216.65, 18754, 573.57}, {60000, 216.65, 7170, 573.57},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.feet);
        EXPECT_NEAR(IsaTemperatureK(row.feet), row.kelvin, 0.01);
        EXPECT_NEAR(IsaPressurePa(row.feet), row.pascals, row.pascals * 0.001);
        EXPECT_NEAR(SpeedOfSoundKt(row.feet), row.sound_kt, 0.05);
    }
}

TEST(Atmosphere, AirspeedsOfAnAirlinerMatchPublishedFigures)
{
    struct Row {
        double indicated_kt, feet, true_kt, mach;
    };
    const Row rows[] = {
        {250, 0, 250.0, 0.378},     // at sea level, indicated is true
        {250, 10000, 288.7, 0.452}, // the speed limit below FL100
        {280, 30000, 437.4, 0.742}, // an airliner's climb speed high up
        {264.4, 35000, 449.6, 0.780}, // Mach 0.78 at FL350
        {350, 25000, 497.7, 0.827}, // VMO at FL250: past MMO already
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.feet);
        EXPECT_NEAR(TrueFromIndicated(row.indicated_kt, row.feet), row.true_kt, 0.5);
        EXPECT_NEAR(MachFromIndicated(row.indicated_kt, row.feet), row.mach, 0.002);
        EXPECT_NEAR(IndicatedFromTrue(row.true_kt, row.feet), row.indicated_kt, 0.5);
        EXPECT_NEAR(IndicatedFromMach(row.mach, row.feet), row.indicated_kt, 1.0);
    }
}

TEST(Atmosphere, NoSpeedIsNoMach)
{
    EXPECT_EQ(MachFromIndicated(0, 35000), 0.0);
    EXPECT_EQ(MachFromIndicated(-20, 35000), 0.0);
    EXPECT_EQ(IndicatedFromTrue(0, 10000), 0.0);
}
