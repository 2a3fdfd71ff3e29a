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

// Where a flight must be when EXEC ends for a landing to follow: between
// these heights above the destination's field, no faster than the speed,
// which is also the limit below the altitude most airspace sets it at.
constexpr double ArrivalLowestFt = 500.0, ArrivalHighestFt = 1500.0;
constexpr double ArrivalFastestKt = 250.0;   // indicated
constexpr double SpeedLimitBelowFt = 10000.0;

// The flight judged in three dimensions: the destination is reached when
// EXEC ended within 3 NM of it and the autopilot disconnected, between 500
// and 1,500 ft above the field, no faster than 250 kt below 10,000 ft and
// at the end, with no overspeed. `failures` says which of these failed, in
// a pilot's words ("arrived 4,300 ft above the field").
struct FlightOutcome {
    int sequencedInOrder = 0; // of the plan's waypoints between departure and destination
    bool allInOrder = false;
    double execEndFromDestinationNm = -1.0; // -1 when EXEC did not end
    double heightAboveFieldFt = 0.0;        // at the end of EXEC
    double speedAtEndKt = 0.0;              // indicated, at the end of EXEC
    double fastestBelowLimitKt = 0.0;       // indicated, airborne below 10,000 ft until EXEC ended
    double fastestBelowLimitAt = 0.0;       // when (simulated seconds since EXEC)
    double overspeedSeconds = 0.0, overspeedLargestKt = 0.0;
    double longestDescentLevelSeconds = 0.0; // the longest level stretch from the top of descent on
    std::vector<std::string> failures;
    bool destinationReached = false;
};

FlightOutcome OutcomeOf(const FlyPlan &plan, const FlightRecord &record);

// "destination reached", or what failed, "; " between.
std::string ResultText(const FlightOutcome &outcome);

// "4,300": whole feet or knots with a thousands separator.
std::string GroupedNumber(double value);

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
