// The plan `simhost fly` flies, from whatever the pilot has: the source is
// read (a regular file of at most 16 MiB), a source in another planner's
// format is imported (with the plan tool's import), and every plan is
// checked as the FMC will read it before the flight. Nothing is written
// here: fly puts the plan into its own working folder, never beside the
// source.
#pragma once

#include <string>

struct FlySource {
    std::string text; // the FMC plan's bytes
    std::string name; // its file name in the FMC's plan folder
};

// Turns `source` into the FMC plan to fly. A source in another format is
// imported under DEP-ARR.pln, to be written into `planFolder`, which is
// said on standard output with the import's warnings. The plan is then checked: warnings are printed and the flight
// goes on. False, with the reason on standard error, when the source
// cannot be read (a folder, a device, a FIFO, too large, missing) or
// imported, or the check finds an error.
bool PrepareFlySource(const std::string &source, const std::string &planFolder, FlySource *out);
