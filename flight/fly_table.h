// What `simhost fly` prints on the terminal: the progress bar of the live
// line, and the table at the end of a flight, read at a glance: the result,
// each waypoint with its planned and sequenced time and how close the track
// came, then the largest distance from the route, where EXEC ended and the
// autopilot disconnected, and the time flown. summary.txt keeps the
// fixed-label lines that tests read. Pure functions, no state.
#pragma once

#include <string>
#include <vector>

#include "flight/fly_plan.h"
#include "flight/fly_record.h"

// The final table, lines ending in "\n".
std::string FlightTable(const FlyPlan &plan, const FlightRecord &record);

// Rows set out in columns two blanks apart, each line indented by two
// blanks; the columns listed in `right` are aligned to the right.
std::string TableText(const std::vector<std::vector<std::string>> &rows, const std::vector<size_t> &right);

// "[#######.......]": the share (0 to 1) of the route flown, in `cells`
// cells between brackets.
std::string ProgressBar(double share, int cells);
