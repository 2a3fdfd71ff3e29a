// The AIRCRAFT PERFORMANCE entries, from a plan's performance values.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "fmc/performance_text.h"

namespace {

struct Entries {
    char entry[5][DATA_ENTRY_SIZE];
};

Entries Format(const AircraftPerformanceRecord &p)
{
    Entries e;
    memset(&e, 'x', sizeof e);
    FormatPerformanceEntries(&p, e.entry);
    return e;
}

TEST(PerformanceText, NoPlanShowsZerosInTheFieldWidths)
{
    AircraftPerformanceRecord none = {};
    Entries e = Format(none);
    EXPECT_STREQ(e.entry[0], "SPEC: ");
    EXPECT_STREQ(e.entry[1], "000                 KNOTS");
    EXPECT_STREQ(e.entry[2], "00000                FEET");
    EXPECT_STREQ(e.entry[3], "0000      FT/MIN     0000");
    EXPECT_STREQ(e.entry[4], "000       KNOTS       000");
}

TEST(PerformanceText, ValuesInTheirFieldsMakeDataLineWidths)
{
    AircraftPerformanceRecord p = {};
    strcpy(p.aircraft, "B737-800");
    p.cruiseSpeed = 450;
    p.cruiseAltitude = 35000;
    p.climbRate = 2500;
    p.descentRate = 1800;
    p.climbSpeed = 280;
    p.descentSpeed = 250;
    Entries e = Format(p);
    EXPECT_STREQ(e.entry[0], "SPEC: B737-800");
    EXPECT_STREQ(e.entry[1], "450                 KNOTS");
    EXPECT_STREQ(e.entry[2], "35000                FEET");
    EXPECT_STREQ(e.entry[3], "2500      FT/MIN     1800");
    EXPECT_STREQ(e.entry[4], "280       KNOTS       250");
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(strlen(e.entry[i]), 25u) << i;
}

// Text longer than an entry is cut at the entry's 32 characters.
TEST(PerformanceText, LongTextIsCutAtTheEntry)
{
    AircraftPerformanceRecord p = {};
    memset(p.aircraft, 'A', sizeof p.aircraft); // not even terminated
    p.cruiseSpeed = 100000;
    p.cruiseAltitude = -2147483647 - 1;
    p.climbRate = -2500;
    p.descentRate = -2147483647 - 1;
    p.climbSpeed = -1;
    p.descentSpeed = 1000;
    Entries e = Format(p);
    EXPECT_EQ(std::string(e.entry[0]), "SPEC: " + std::string(26, 'A'));
    EXPECT_STREQ(e.entry[1], "100000                 KNOTS");
    EXPECT_STREQ(e.entry[2], "-2147483648                FEET");
    EXPECT_STREQ(e.entry[3], "-2500      FT/MIN     -214748364");
    EXPECT_STREQ(e.entry[4], "-01       KNOTS       1000");
}

} // namespace
