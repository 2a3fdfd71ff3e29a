// `simhost serve`: both gauges live in a web page on the machine itself,
// clickable, with a moving map of the flight, a status strip and controls.
// The gauges run on this program's main thread, its panel thread, as in
// the simulator; HTTP threads only queue requests and read what the panel
// thread finished. State: none beyond the run.
#pragma once

#include <cstdio>

// The help of `simhost serve --help`.
void ServeHelp(std::FILE *out);

// Runs `simhost serve [options]` (argv[0] is the program, argv[1] "serve")
// until interrupted. Returns 0 after an interrupt (both gauges killed, the
// FMC's state file written, the shared blocks released), 2 for a usage or
// setup error.
int ServeCommand(int argc, char **argv);
