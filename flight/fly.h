// `simhost fly`: the demo flight. Both gauges on one panel share the
// simulated aircraft, which stands on the plan's departure; the plan is
// selected, loaded and EXEC pressed by clicks on the FMC's keys; the FMC
// flies the route through the autopilot at a time scale, with one progress
// line, and the output folder receives pictures of the FMC and the panel,
// a plot of the track over the route, the key-event log, the track as CSV
// and a summary. State: none beyond the run.
#pragma once

#include <cstdio>

// The scale at which the shortest sample plan flies in about a minute.
constexpr double DefaultFlyScale = 25.0;

// Prints the usage and options of `simhost fly`.
void FlyHelp(std::FILE *out);

// Runs `simhost fly [options]` (argv[0] is the program, argv[1] "fly").
// Returns 0 when the route ended at the destination, 1 when it did not, 2
// for a usage or setup error.
int FlyCommand(int argc, char **argv);
