// The final table of simhost fly and its progress bar, on a small made-up
// flight: four waypoints along the equator, one sequenced out of order, one
// never sequenced.
#include <gtest/gtest.h>

#include "flight/fly_table.h"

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
    record.execEnded = {true, 5310.0, 0.0, 2.95, 1000.0};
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
