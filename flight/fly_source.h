// The plan `simhost fly` flies, from whatever the pilot has: a source in
// another planner's format is imported (with the plan tool's import) into
// the flight's output folder first, and every plan is checked as the FMC
// will read it before the flight.
#pragma once

#include <string>

// Turns `source` into the path of an FMC plan to fly. A source in another
// format is imported into `outDir` as DEP-ARR.pln, which is said on
// standard output with the import's warnings. The plan is then checked:
// warnings are printed and the flight goes on; an error prints the check's
// lines on standard error and gives false, as does a source that cannot be
// imported (with its reason). A file that cannot be read is handed on as it
// is, for the plan reader to report.
bool PrepareFlySource(const std::string &source, const std::string &outDir, std::string *planPath);
