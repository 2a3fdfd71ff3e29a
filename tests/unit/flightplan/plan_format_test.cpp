// Readers of the flight plan text: number rules, positions, runway fields,
// header keys, section search and waypoint columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "planfile/plan_format.h"

namespace {

std::string Text(PlanSpan span)
{
    return span.text != nullptr ? std::string(span.text, span.length) : std::string("<none>");
}

// One 103-character waypoint record, fields at their columns.
std::string Record(const char *kind, const char *ident, const char *frequency,
                   const char *latitude, const char *longitude, const char *altitude,
                   const char *course, const char *distance, const char *time)
{
    char buffer[WAYPOINT_RECORD_LENGTH + 1];
    snprintf(buffer, sizeof buffer, "%-5.5s%-5.5s  %-25.25s %-6.6s  %-14.14s%-14.14s %5.5s  %3.3s  %8.8s%-5.5s   ",
             kind, ident, "SOME POINT NAME", frequency, latitude, longitude, altitude, course,
             distance, time);
    std::string record(buffer);
    EXPECT_EQ(record.size(), (size_t)WAYPOINT_RECORD_LENGTH);
    return record;
}

TEST(PlanNumbers, LeadingInteger)
{
    const struct {
        const char *text;
        int32_t value;
    } cases[] = {
        {"450", 450},           {" 450KT", 450},         {"FL350", 0},
        {"-12x", -12},          {"+7", 7},               {"", 0},
        {"\r\n 35000", 35000},  {"- 5", 0},              {"01:30", 1},
        {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LeadingInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(PlanNumbers, DecimalNumber)
{
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"47.5", 47.5},     {"   7.64 01:05", 7.64}, {"1.5E2", 150.0}, {"1.5d2", 150.0},
        {"2D-1", 0.2},      {"3e", 3.0},             {"3e+x", 3.0},    {".5", 0.5},
        {"5.", 5.0},        {"abc", 0.0},            {"-0.25", -0.25}, {"0012.50NM", 12.5},
        {"", 0.0},          {"-.", 0.0},             {"1234.5601", 1234.5601},
        {"123456789012345678901234", 1.2345678901234568e23},
        {"0.000000000000000000000000001", 1e-27},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(DecimalNumber(c.text), c.value) << '"' << c.text << '"';
    EXPECT_TRUE(std::isinf(DecimalNumber("1e999999999999")));
    EXPECT_EQ(DecimalNumber("1e-999999999999"), 0.0);
}

TEST(PlanPositions, LatitudeAndLongitude)
{
    // Separators are not looked at: blanks, dashes and degree signs all read.
    EXPECT_NEAR(ParseLatitude("S33 56 47.5   "), -(33 + (56 + 47.5 / 60) / 60), 1e-12);
    EXPECT_NEAR(ParseLatitude("N51-28-38.00  "), 51 + (28 + 38.0 / 60) / 60, 1e-12);
    EXPECT_NEAR(ParseLatitude("X10\xb0" "30'00.0"), 10.5, 1e-12); // any other letter: north
    EXPECT_NEAR(ParseLongitude("W122 23 30.0  "), -(122 + (23 + 30.0 / 60) / 60), 1e-12);
    EXPECT_NEAR(ParseLongitude("E000 27 36.25 "), (27 + 36.25 / 60) / 60, 1e-12);
    // A text that ends early reads its missing parts as 0.
    EXPECT_EQ(ParseLatitude("S3"), -3.0);
    EXPECT_EQ(ParseLongitude("W"), -0.0);
    EXPECT_EQ(ParseLatitude(""), 0.0);
}

TEST(PlanRunway, FieldColumns)
{
    const struct {
        const char *value;
        const char *designator, *heading, *length;
    } cases[] = {
        {"27L/268/11483\r\n", "27L", "268", "11483"},
        {"09/090/09000\r\n", "09", "<none>", "09000"}, // column 3 is not "/": length slash at 6
        {"27L\r\n[ARRIVAL]/x", "27L", "<none>", "<none>"}, // the designator stops at the line end
        {"27L/268\r\n", "27L", "268", "<none>"},
        {"27L/2", "27L", "2", "<none>"},
        {"27L/268/114", "27L", "268", "114"},
        {"", "", "<none>", "<none>"},
        {"/", "", "<none>", "<none>"},
    };
    for (const auto &c : cases) {
        RunwayField field = ReadRunwayField(c.value);
        EXPECT_EQ(Text(field.designator), c.designator) << c.value;
        EXPECT_EQ(Text(field.heading), c.heading) << c.value;
        EXPECT_EQ(Text(field.length), c.length) << c.value;
    }
}

TEST(PlanHeader, KeysFirstOccurrenceAndNumberRules)
{
    const char *text = "[FLIGHTPLAN]\r\n"
                       "AIRCRAFT=Airbus A320\r\n"
                       "CRUISE_ALTITUDE=FL350\r\n"
                       "CRUISE_SPEED= 450KT\r\n"
                       "NOTE=XCLIMB_RATE=1800\r\n" // inside a longer line, and first
                       "CLIMB_RATE=2500\r\n"
                       "CLIMB_SPEED=250\r\n"
                       "CLIMB_SPEED=999\r\n"
                       "DESCENT_SPEED=-280\r\n";
    AircraftPerformanceRecord out;
    memset(&out, 0x55, sizeof out);
    ReadHeaderKeys(text, &out);
    EXPECT_STREQ(out.aircraft, "Airbus A320");
    EXPECT_EQ(out.cruiseAltitude, 0);
    EXPECT_EQ(out.cruiseSpeed, 450);
    EXPECT_EQ(out.climbRate, 1800);
    EXPECT_EQ(out.climbSpeed, 250);
    EXPECT_EQ(out.descentRate, 0); // missing
    EXPECT_EQ(out.descentSpeed, -280);
}

TEST(PlanHeader, AircraftTextEnds)
{
    AircraftPerformanceRecord out;
    ReadHeaderKeys("AIRCRAFT=B738\n", &out); // LF only: the last real character goes
    EXPECT_STREQ(out.aircraft, "B73");
    ReadHeaderKeys("AIRCRAFT=B738\r", &out); // the text ends where the LF was
    EXPECT_STREQ(out.aircraft, "B738");
    ReadHeaderKeys("AIRCRAFT=\r\n", &out);
    EXPECT_STREQ(out.aircraft, "");
    ReadHeaderKeys("no keys", &out);
    EXPECT_STREQ(out.aircraft, "");
    // A value longer than the field is cut at the field's end.
    std::string longLine = "AIRCRAFT=" + std::string(400, 'A') + "\r\n";
    ReadHeaderKeys(longLine.c_str(), &out);
    EXPECT_EQ(std::string(out.aircraft), std::string(AIRCRAFT_TEXT_SIZE - 1, 'A'));
}

TEST(PlanSections, SearchRules)
{
    const char *text = "[DEPARTURE]\r\nAIRPORT=EGLL \r\n"
                       "[ARRIVAL]\r\nAIRPORT=LFPG\r\nRUNWAY=09/090/09000\r\n";
    AirportSection departure = ReadAirportSection(text, "[DEPARTURE]");
    EXPECT_TRUE(departure.found);
    EXPECT_EQ(Text(departure.airport), "EGLL ");
    // No RUNWAY= of its own: the arrival's is found from the departure's AIRPORT=.
    ASSERT_TRUE(departure.hasRunway);
    EXPECT_EQ(Text(departure.runway.designator), "09");
    AirportSection arrival = ReadAirportSection(text, "[ARRIVAL]");
    EXPECT_EQ(Text(arrival.airport), "LFPG");
    EXPECT_EQ(Text(arrival.runway.length), "09000");

    // A section without AIRPORT= searches RUNWAY= from its header; a missing
    // section has nothing.
    AirportSection bare = ReadAirportSection("[ARRIVAL]\r\nRUNWAY=27L/268/11483\r\n", "[ARRIVAL]");
    EXPECT_EQ(Text(bare.airport), "<none>");
    EXPECT_EQ(Text(bare.runway.heading), "268");
    AirportSection missing = ReadAirportSection("[ARRIVAL]\r\n", "[DEPARTURE]");
    EXPECT_FALSE(missing.found);
    EXPECT_FALSE(missing.hasRunway);
    // Case matters.
    EXPECT_FALSE(ReadAirportSection("[departure]\r\n", "[DEPARTURE]").found);
}

TEST(PlanWaypoints, FirstRecordOffset)
{
    EXPECT_EQ(FirstRecordOffset("[WAYPOINTS]\r\nrecord"), 13);
    EXPECT_EQ(FirstRecordOffset("AIRCRAFT=x\r\n[WAYPOINTS]\r\n"), 25);
    EXPECT_EQ(FirstRecordOffset("[WAYPOINTS]"), 13); // past the text: no record follows
    EXPECT_EQ(FirstRecordOffset("[WAYPOINT]\r\n"), -1);
}

TEST(PlanWaypoints, Columns)
{
    std::string r = Record("TOC", "*****", "000.00", "S33 56 47.5", "E151 10 38.0", "35000",
                           "268", " 123.45 ", "01:30");
    EXPECT_EQ(WaypointAltitude(r.c_str()), 35000);
    EXPECT_EQ(WaypointCourse(r.c_str()), 268);
    EXPECT_DOUBLE_EQ(WaypointDistance(r.c_str()), 123.45);
    EXPECT_EQ(WaypointHours(r.c_str()), 1);
    EXPECT_EQ(WaypointMinutes(r.c_str()), 30);
    EXPECT_NEAR(WaypointLatitude(r.c_str()), -(33 + (56 + 47.5 / 60) / 60), 1e-12);
    EXPECT_NEAR(WaypointLongitude(r.c_str()), 151 + (10 + 38.0 / 60) / 60, 1e-12);
    EXPECT_TRUE(WaypointKindIs(r.c_str(), "TOC"));
    EXPECT_FALSE(WaypointKindIs(r.c_str(), "TOD"));

    // The distance is read as far as it extends: a field filled to its last
    // column runs on into the hours. A text that is no number reads as 0.
    std::string full = Record("WPT", "ABCDE", "112.30", "N", "E", "", "", "00012.50", "01:30");
    EXPECT_DOUBLE_EQ(WaypointDistance(full.c_str()), 12.5001);
    std::string bad = Record("WPT", "ABCDE", "112.30", "N", "E", "FL350", "x", "  ---", "xx:yy");
    EXPECT_EQ(WaypointDistance(bad.c_str()), 0.0);
    EXPECT_EQ(WaypointAltitude(bad.c_str()), 0);
    EXPECT_EQ(WaypointCourse(bad.c_str()), 0);
    EXPECT_EQ(WaypointHours(bad.c_str()), 0);
}

TEST(PlanLineEnds, BareLineFeedsGainACarriageReturn)
{
    const struct {
        std::string file;
        std::string block;
    } cases[] = {
        {"A=1\r\nB=2\r\n", "A=1\r\nB=2\r\n"},    // CR LF: byte for byte
        {"A=1\nB=2\n", "A=1\r\nB=2\r\n"},          // LF only
        {"A=1\r\nB=2\nC", "A=1\r\nB=2\r\nC"},      // mixed, no final line end
        {"\n\n", "\r\n\r\n"},                      // a LF first, and twice
        {"A\rB\r", "A\rB\r"},                        // a lone CR is left alone
        {"", ""},
    };
    for (const auto &c : cases) {
        const auto *file = (const unsigned char *)c.file.data();
        uint32_t size = (uint32_t)c.file.size();
        EXPECT_EQ(PlanTextSize(file, size), c.block.size()) << c.file;
        std::string out(c.block.size() + 4, '#');
        uint32_t n = CopyPlanText(file, size, (unsigned char *)out.data(), (uint32_t)c.block.size());
        EXPECT_EQ(out.substr(0, n), c.block) << c.file;
        EXPECT_EQ(out.substr(n), "####") << c.file; // nothing past what it wrote
    }
    // A record of an LF-only file lands 105 bytes after the one before.
    std::string record(WAYPOINT_RECORD_LENGTH, 'R');
    std::string lf = "[WAYPOINTS]\n" + record + "\n" + record + "\n";
    std::string block(PlanTextSize((const unsigned char *)lf.data(), (uint32_t)lf.size()), '\0');
    CopyPlanText((const unsigned char *)lf.data(), (uint32_t)lf.size(), (unsigned char *)block.data(),
                 (uint32_t)block.size());
    int64_t first = FirstRecordOffset(block.c_str());
    ASSERT_EQ(first, 13);
    EXPECT_EQ(block.substr(first + WAYPOINT_RECORD_LENGTH, 2), "\r\n");
    EXPECT_EQ(block.substr(first + WAYPOINT_STRIDE, WAYPOINT_RECORD_LENGTH), record);
}

TEST(PlanLineEnds, CopyStopsAtTheCapacity)
{
    const std::string file = "AB\nCD\n";
    for (uint32_t capacity : {0u, 1u, 2u, 3u, 4u, 7u}) {
        std::string out(16, '#');
        uint32_t n = CopyPlanText((const unsigned char *)file.data(), (uint32_t)file.size(),
                                  (unsigned char *)out.data(), capacity);
        EXPECT_EQ(n, capacity);
        EXPECT_EQ(out.substr(0, n), std::string("AB\r\nCD\r\n").substr(0, capacity));
        EXPECT_EQ(out[n], '#');
    }
}

} // namespace
