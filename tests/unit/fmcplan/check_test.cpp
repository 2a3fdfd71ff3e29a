// The check on damaged copies of a sample plan: each fault is found at its
// line and column, as an error or a warning; the sample plans themselves
// pass clean.
#include <gtest/gtest.h>

#include "fmcplan/check.h"
#include "fmcplan/text_input.h"
#include "test_support.h"

using namespace fmcplan;

namespace {

std::string sample_plan()
{
    auto bytes = ReadPlan(std::string(FMCPLAN_PLANS) + "/KLAX-KSAN.pln");
    return bytes ? *bytes : std::string();
}

// Offset of record `i`'s column `column` in the sample (records from line 18).
size_t at_record(const std::string &plan, int i, int column)
{
    return plan.find("[WAYPOINTS]") + 13 + (size_t)i * 105 + (size_t)column;
}

std::string replaced(std::string plan, size_t at, const std::string &with)
{
    return plan.replace(at, with.size(), with);
}

} // namespace

TEST(Check, TheSamplePlansPass)
{
    for (const char *name : {"KLAX-KSAN", "EGLL-LFPG", "KJFK-KMIA", "NFFN-NSFA"}) {
        auto bytes = ReadPlan(std::string(FMCPLAN_PLANS) + "/" + name + ".pln");
        ASSERT_TRUE(bytes);
        CheckResult r = CheckPlan(*bytes, name);
        EXPECT_EQ(r.errors + r.warnings, 0) << FormatCheck(r, name);
    }
}

TEST(Check, LfOnlyLinesAreReadAsTheLoaderReadsThem)
{
    // The loader gives bare LF line ends their CR: the records stay where
    // they belong, and only the line ends are worth a warning.
    std::string lf;
    for (char c : sample_plan())
        if (c != '\r')
            lf += c;
    CheckResult r = CheckPlan(lf, "lf.pln");
    EXPECT_EQ(r.errors, 0) << FormatCheck(r, "lf.pln");
    EXPECT_EQ(r.warnings, 1) << FormatCheck(r, "lf.pln");
    EXPECT_EQ(r.records, 7);
}

struct Damage {
    const char *what;
    std::string (*damage)(const std::string &plan);
    const char *finding; // "LINE:COLUMN: error: TEXT" (the start of it)
};

class CheckFinds : public testing::TestWithParam<Damage> {};

TEST_P(CheckFinds, TheFaultAtItsPlace)
{
    const Damage &d = GetParam();
    CheckResult r = CheckPlan(d.damage(sample_plan()), "p.pln");
    std::string out = FormatCheck(r, "p.pln");
    EXPECT_NE(out.find(std::string("p.pln:") + d.finding), std::string::npos) << d.what << "\n" << out;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CheckFinds,
    testing::Values(
        Damage{"no [WAYPOINTS]",
               [](const std::string &p) { return p.substr(0, p.find("[WAYPOINTS]")); },
               "1:1: error: no [WAYPOINTS] section"},
        Damage{"a record one character short",
               [](const std::string &p) { return std::string(p).erase(at_record(p, 2, 20), 1); },
               "20:1: error: this record is 102 characters wide"},
        Damage{"a blank line at the end",
               [](const std::string &p) { return p + "\r\n"; },
               "25:1: error: this record is 0 characters wide"},
        Damage{"a latitude without its hemisphere",
               [](const std::string &p) { return replaced(p, at_record(p, 1, 46), "X"); },
               "19:47: error: latitude \"X33 22 30.36\" cannot be read: it must begin with N or S"},
        Damage{"a longitude with one digit of minutes",
               [](const std::string &p) { return replaced(p, at_record(p, 4, 65), "4 "); },
               "22:61: error: longitude \"W117 4  04.80\" cannot be read"},
        Damage{"minutes of 75",
               [](const std::string &p) { return replaced(p, at_record(p, 5, 50), "75"); },
               "23:47: error: latitude \"N32 75 55.92\" cannot be read: minutes and seconds must be below 60"},
        Damage{"a waypoint at N89 30, half a degree from the pole",
               [](const std::string &p) { return replaced(p, at_record(p, 1, 46), "N89 30 00.00"); },
               "19:47: error: latitude \"N89 30 00.00\" lies within half a degree of the pole"},
        Damage{"a waypoint at S89 59",
               [](const std::string &p) { return replaced(p, at_record(p, 3, 46), "S89 59 59.99"); },
               "21:47: error: latitude \"S89 59 59.99\" lies within half a degree of the pole"},
        Damage{"LF-only line ends",
               [](const std::string &p) {
                   std::string s;
                   for (char c : p)
                       if (c != '\r')
                           s += c;
                   return s;
               },
               "1:25: warning: lines end with LF only"},
        Damage{"a distance going back",
               [](const std::string &p) { return replaced(p, at_record(p, 3, 87), "30.0"); },
               "21:88: warning: the distance goes back from 42.0 to 30.0 NM"},
        Damage{"a distance 5 % long",
               [](const std::string &p) { return replaced(p, at_record(p, 6, 87), "123.4"); },
               "24:88: warning: the distance 123.4 NM disagrees with the coordinates"},
        Damage{"a course 10 degrees off",
               [](const std::string &p) { return replaced(p, at_record(p, 5, 82), "171"); },
               "23:83: warning: the course 171 disagrees with the leg's 160"},
        Damage{"a time the speeds do not give",
               [](const std::string &p) { return replaced(p, at_record(p, 6, 95), "00:40"); },
               "24:96: warning: the time 40 min disagrees with the header's speeds (23 min)"},
        Damage{"TOC after TOD",
               [](const std::string &p) {
                   std::string s = replaced(p, at_record(p, 2, 0), "TOD");
                   return replaced(s, at_record(s, 3, 0), "TOC");
               },
               "21:1: warning: TOC comes after TOD"},
        Damage{"two TOCs",
               [](const std::string &p) { return replaced(p, at_record(p, 3, 0), "TOC"); },
               "21:1: warning: a second TOC"},
        Damage{"an altitude that climbs again",
               [](const std::string &p) { return replaced(p, at_record(p, 5, 75), "13000"); },
               "23:76: warning: the altitude climbs again after descending"},
        Damage{"an ident running into the next columns",
               [](const std::string &p) { return replaced(p, at_record(p, 1, 5), "SXCABC"); },
               "19:6: warning: the ident runs past its 5 columns"},
        Damage{"a name running into the next columns",
               [](const std::string &p) { return replaced(p, at_record(p, 1, 12), "SANTA CATALINA VORTAC ISLAND"); },
               "19:13: warning: the name runs past its 25 columns"},
        Damage{"a raw degree sign",
               [](const std::string &p) { return replaced(p, at_record(p, 1, 49), "\xB0"); },
               "19:50: warning: character 0xb0 is outside printable ASCII"},
        Damage{"FL350 as cruise altitude",
               [](const std::string &p) { return replaced(p, p.find("17000"), "FL170"); },
               "3:1: warning: CRUISE_ALTITUDE= is not a positive whole number: the FMC takes 0"},
        // The vertical profile as the FMC flies it.
        Damage{"a cruise speed past Mach 0.82",
               [](const std::string &p) { return replaced(p, p.find("CRUISE_SPEED=300"), "CRUISE_SPEED=450"); },
               "2:1: warning: the cruise speed 450 kt is Mach 0.90 at 17000 ft: past the A320's 350 kt "
               "and Mach 0.82"},
        Damage{"a descent speed past the limit below 10000 ft",
               [](const std::string &p) { return replaced(p, p.find("DESCENT_SPEED=250"), "DESCENT_SPEED=280"); },
               "7:1: warning: the descent speed 280 kt is flown below 10000 ft: past the 250 kt limit"},
        Damage{"a cruise altitude at the field's",
               [](const std::string &p) { return replaced(p, p.find("17000"), "00100"); },
               "3:1: warning: the cruise altitude 100 ft is not 1000 ft above the departure field (125 ft)"},
        Damage{"a descent steeper than the rate",
               [](const std::string &p) { return replaced(p, at_record(p, 4, 75), " 5000"); },
               "22:76: warning: the descent from 17000 to 5000 ft in 17.3 NM needs more than the plan's"},
        Damage{"a long level segment in the descent",
               [](const std::string &p) { return replaced(p, at_record(p, 4, 75), "16000"); },
               "22:76: warning: the aircraft reaches 16000 ft"},
        Damage{"an arrival too high",
               [](const std::string &p) { return replaced(p, at_record(p, 5, 75), " 4000"); },
               "24:76: warning: EXEC ends 3 NM from the destination"},
        Damage{"an X-Plane plan",
               [](const std::string &) { return std::string("I\n1100 Version\nADEP KAAA\n"); },
               "1:1: error: not an FMC plan: this is an X-Plane .fms plan; convert it with: "
               "fmcplan import p.pln"}),
    [](const testing::TestParamInfo<Damage> &info) {
        std::string n = info.param.what;
        for (char &c : n)
            if (!isalnum((unsigned char)c))
                c = '_';
        return n;
    });

TEST(Check, MoreRecordsThanTheFmcHolds)
{
    std::string plan = sample_plan();
    size_t first = plan.find("[WAYPOINTS]") + 13;
    std::string record = plan.substr(first + 105, 105);
    std::string big = plan.substr(0, first);
    for (int i = 0; i < 256; ++i)
        big += record;
    CheckResult r = CheckPlan(big, "big.pln");
    std::string out = FormatCheck(r, "big.pln");
    EXPECT_NE(out.find("big.pln:273:1: error: the plan has 256 records; the FMC holds 255"),
              std::string::npos) << out.substr(0, 2000);
    EXPECT_EQ(r.records, 255);
}

TEST(Check, AnEmptyFileIsAnError)
{
    CheckResult r = CheckPlan("", "e.pln");
    EXPECT_EQ(FormatCheck(r, "e.pln"),
              "e.pln:1:1: error: the file is empty: the FMC cannot load it\n"
              "e.pln: 0 records, 1 error, 0 warnings\n");
}
