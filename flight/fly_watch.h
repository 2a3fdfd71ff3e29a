// The watch of a flight along its route, kept alike by `simhost fly` and
// `simhost serve`: the track sampled, the FMC's TO waypoint followed as it
// sequences, the end of EXEC and the autopilot's disconnection noted, and
// from them the moment the flight ends. State: a RouteWatch per flight,
// owned by the caller.
#pragma once

#include "flight/fly_plan.h"
#include "flight/fly_record.h"

class Gauge;

struct RouteWatch {
    int to = 1;            // the FMC's TO waypoint as the PROGRESS page shows it
    bool execSeen = false, autopilotSeen = false;
    double endAt = -1.0;   // simulated time at which the flight stops; below 0 until it is known
    bool inOverspeed = false;
};

// The aircraft and the autopilot's settings at `time`, with `to` as the TO
// waypoint.
TrackSample TrackSampleNow(double time, int to);

// The FMC's TO waypoint moved on: the one it left is recorded as sequenced
// (in order when the new one is the next of the plan) and w.to follows.
void FollowSequencing(RouteWatch &w, const FlyPlan &plan, const Gauge &fmc, double time, FlightRecord &record);

// Follows the aircraft's overspeed: an episode of record.overspeeds starts
// when it begins and grows while it lasts.
void WatchOverspeed(RouteWatch &w, double time, FlightRecord &record);

// Notes the end of EXEC (once EXEC was seen engaged) and the autopilot's
// disconnection (once it was seen on), and sets w.endAt when either has
// happened: a little after both, or a longer wait after one alone.
void WatchRouteEnd(RouteWatch &w, const Gauge &fmc, double time, FlightRecord &record);
