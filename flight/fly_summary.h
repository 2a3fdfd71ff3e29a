// The summary of a flight that `simhost fly` writes and prints: the
// waypoints the FMC sequenced against the plan, the largest distance of the
// track from the planned route, where EXEC ended and the autopilot
// disconnected, and the time flown. Each line starts with a fixed label
// ("waypoints sequenced:", "EXEC ended:", "result:", ...) that tests read.
// Pure functions, no state.
#pragma once

#include <string>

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

// The summary text, lines ending in "\n".
std::string SummaryText(const FlyPlan &plan, const FlightRecord &record);
