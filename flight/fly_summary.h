// The summary of a flight that `simhost fly` writes and prints: the
// waypoints the FMC sequenced against the plan, the largest distance of the
// track from the planned route, where EXEC ended and the autopilot
// disconnected, and the time flown. Each line starts with a fixed label
// ("waypoints sequenced:", "EXEC ended:", "result:", ...) that tests read.
// Pure functions, no state.
#pragma once

#include <string>
#include <vector>

#include "flight/fly_plan.h"
#include "flight/fly_record.h"

// EXEC ends within this distance of the destination.
constexpr double EndOfRouteNm = 3.0;

struct FlightOutcome {
    int sequencedInOrder = 0; // of the plan's waypoints between departure and destination
    bool allInOrder = false;
    double execEndFromDestinationNm = -1.0; // -1 when EXEC did not end
    bool destinationReached = false;        // EXEC ended at the destination, autopilot off
};

FlightOutcome OutcomeOf(const FlyPlan &plan, const FlightRecord &record);

// How the flight passed each waypoint after the departure, in plan order.
struct WaypointPassage {
    int index = 0;           // the plan's record
    bool destination = false;
    bool sequenced = false;  // the FMC sequenced it
    bool inOrder = false;    // ... as the TO waypoint, after the one before
    double time = 0.0;       // simulated seconds since EXEC, when sequenced
    double closestNm = -1.0; // the track's closest distance to it; -1 without a track
};
std::vector<WaypointPassage> PassagesOf(const FlyPlan &plan, const FlightRecord &record);

// The track's largest distance from the planned route's legs, when, and the
// leg (its end's index; the leg runs from index - 1).
struct RouteDeviation {
    double distanceNm = 0.0;
    double time = 0.0;
    size_t leg = 1;
};
RouteDeviation LargestDeviation(const FlyPlan &plan, const FlightRecord &record);

// The summary text, lines ending in "\n".
std::string SummaryText(const FlyPlan &plan, const FlightRecord &record);
