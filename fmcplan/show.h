// `fmcplan show` and `fmcplan export`: a plan as the FMC reads it, as a
// table for people, or written in another planner's format.
#pragma once

#include <string>
#include <vector>

namespace fmcplan {

// The table of records and the header values, as text.
std::string ShowPlan(const std::string &bytes);

// The plan's waypoints (TOC and TOD left out: every planner places its own)
// in "gpx", "fms" (X-Plane 11) or "xml-pln" (FSX); empty for another name.
// What the format cannot carry is said in `dropped`, one line each.
std::string ExportPlan(const std::string &bytes, const std::string &format,
                       std::vector<std::string> *dropped = nullptr);

} // namespace fmcplan
