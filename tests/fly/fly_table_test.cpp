// The final table of simhost fly and its progress bar, on a small made-up
// flight: four waypoints along the equator, one sequenced out of order, one
// never sequenced.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "flight/fly_summary.h"
#include "flight/fly_table.h"
#include "flight/profile_plot.h"

namespace {

PlanWaypoint waypoint(const char *label, double lon, int minutes)
{
    PlanWaypoint w;
    w.label = label;
    w.lon = lon;
    w.minutes = minutes;
    w.distanceNm = lon * 60.0;
    return w;
}

FlyPlan equator_plan()
{
    FlyPlan plan;
    plan.name = "AAAA-DDDD";
    plan.waypoints = {waypoint("AAAA", 0.0, 0), waypoint("BBB", 1.0, 10), waypoint("CCC", 2.0, 20),
                      waypoint("DDDD", 3.0, 95)};
    return plan;
}

} // namespace

TEST(FlyTable, ShowsEachWaypointAndTheFlightAtAGlance)
{
    FlightRecord record;
    record.scale = 25;
    record.wallSeconds = 60;
    record.simulatedSeconds = 90 * 60;
    // The track runs along the route, 0.5 degree (30 NM) north of it at 1.5 E.
    for (double lon : {0.0, 1.0, 1.5, 2.5, 2.95}) {
        TrackSample s;
        s.lon = lon;
        s.lat = lon == 1.5 ? 0.5 : 0.0;
        s.time = lon * 1800;
        record.track.push_back(s);
    }
    record.sequenced.push_back({2, false, 3000.0, 0.0, 2.0}); // CCC before BBB
    record.execEnded = {true, 5310.0, 0.0, 2.95, 1000.0, 240.0};
    record.autopilotOff = record.execEnded;

    std::string table = FlightTable(equator_plan(), record);
    EXPECT_EQ(table,
              "AAAA-DDDD: destination reached\n"
              "\n"
              "  #  waypoint  planned  sequenced              closest\n"
              "  1  BBB       00:10    not sequenced           0.0 NM\n"
              "  2  CCC       00:20    00:50:00 out of order  30.0 NM\n"
              "  3  DDDD      01:35    destination             3.0 NM\n"
              "\n"
              "  waypoints sequenced              0 of 2, NOT in order\n"
              "  largest distance from the route  30.0 NM near BBB-CCC, 00:45:00 flown\n"
              "  EXEC ended                       3.0 NM from DDDD, 01:28:30 flown\n"
              "  autopilot disconnected           3.0 NM from DDDD, 01:28:30 flown\n"
              "  at the end of EXEC               1,000 ft above the field, 240 kt\n"
              "  fastest below 10,000 ft          240 kt\n"
              "  overspeed                        none\n"
              "  longest level in the descent     0 s\n"
              "  FMC fault                        none\n"
              "  time flown                       01:30:00 simulated, 60 s wall at time scale 25\n");
}

TEST(FlyTable, ProgressBarFillsByTheShareWithinItsCells)
{
    struct Case {
        double share;
        int cells;
        const char *bar;
    } cases[] = {
        {0.0, 10, "[..........]"}, {0.5, 10, "[#####.....]"}, {1.0, 10, "[##########]"},
        {1.7, 4, "[####]"},        {-0.3, 4, "[....]"},       {0.5, 0, "[]"},
        {0.5, -3, "[]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProgressBar(c.share, c.cells), c.bar) << c.share << " in " << c.cells;
}

// The destination is reached only where a landing can follow: EXEC ended
// within 3 NM, 500 to 1,500 ft above the field, no faster than 250 kt
// below 10,000 ft, and no overspeed. Each failure is named.
TEST(FlyTable, JudgesTheFlightInThreeDimensions)
{
    struct Case {
        const char *what;
        double endNm, heightFt, endKt, fastestLowKt;
        bool overspeed;
        const char *result;
    };
    const Case cases[] = {
        {"on the glide path", 3.0, 950, 240, 250, false, "destination reached"},
        {"lowest and highest allowed", 2.9, 500, 250, 250, false, "destination reached"},
        {"too high", 3.0, 4300, 240, 250, false, "arrived 4,300 ft above the field"},
        {"too low", 3.0, 420, 240, 250, false, "arrived 420 ft above the field"},
        {"fast low down", 3.0, 950, 280, 280, false, "280 kt below 10,000 ft"},
        {"EXEC far away", 9.0, 950, 240, 250, false, "EXEC ended 9.0 NM from DDDD"},
        {"overspeed in cruise", 3.0, 950, 240, 250, true,
         "overspeed for 00:05:00, up to 163 kt past the limit"},
        {"everything", 3.0, 9900, 300, 300, true,
         "arrived 9,900 ft above the field; 300 kt below 10,000 ft; overspeed for 00:05:00, up to 163 kt "
         "past the limit"},
    };
    FlyPlan plan = equator_plan();
    plan.waypoints.back().altitudeFt = 100.0;
    for (const Case &c : cases) {
        FlightRecord record;
        record.simulatedSeconds = 5400;
        TrackSample climb; // fast only above 10,000 ft: no limit there
        climb.time = 600;
        climb.altitudeFt = 12000;
        climb.speedKt = 320;
        TrackSample low;
        low.time = 5000;
        low.altitudeFt = 6000;
        low.speedKt = c.fastestLowKt;
        record.track = {climb, low};
        double lon = 3.0 - c.endNm / 60.0;
        record.execEnded = {true, 5310.0, 0.0, lon, 100.0 + c.heightFt, c.endKt};
        record.autopilotOff = record.execEnded;
        if (c.overspeed)
            record.overspeeds.push_back({1000.0, 1300.0, 163.0, 1.2, 35000.0, 279.0});
        FlightOutcome outcome = OutcomeOf(plan, record);
        EXPECT_EQ(ResultText(outcome), c.result) << c.what;
        EXPECT_EQ(outcome.destinationReached, std::string(c.result) == "destination reached") << c.what;
    }
}

// events.log gives each overspeed a line among the key events, at its
// start: how long it lasted and how far past the limit it went.
TEST(FlyTable, EventLogNamesEachOverspeed)
{
    FlightRecord record;
    KeyEvent key{};
    key.event = 0x10168;
    record.events.push_back({10.0, {key, true}});
    record.events.push_back({700.0, {key, true}});
    record.overspeeds.push_back({600.0, 900.0, 163.0, 1.24, 35000.0, 279.0});
    std::string path = testing::TempDir() + "fly_events.log";
    ASSERT_TRUE(WriteEventLog(path, record));
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::remove(path.c_str());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[1].find("speed knob up"), std::string::npos);
    EXPECT_EQ(lines[2], "00:10:00    600.00  overspeed for 00:05:00: up to 163 kt past the limit of 279 kt "
                        "(Mach 1.24 asked at 35000 ft)");
    EXPECT_NE(lines[3].find("speed knob up"), std::string::npos);
}

// The profile's distance along the route: the TO waypoint's distance less
// what is still to go to it, held within its leg.
TEST(FlyTable, DistanceAlongTheRoute)
{
    FlyPlan plan = equator_plan(); // waypoints at 0, 60, 120 and 180 NM along the equator
    EXPECT_NEAR(AlongRouteNm(plan, 1, 0.0, 0.5), 30.0, 0.1);
    EXPECT_NEAR(AlongRouteNm(plan, 3, 0.0, 2.95), 177.0, 0.1);
    EXPECT_NEAR(AlongRouteNm(plan, 2, 2.0, 2.0), 60.0, 0.1);  // far off the leg: held at its start
    EXPECT_NEAR(AlongRouteNm(plan, 9, 0.0, 2.5), 150.0, 0.1); // a TO index past the end is the last leg's
}
