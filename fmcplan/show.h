// `fmcplan show` and `fmcplan export`: a plan as the FMC reads it, as a
// table for people, or written in another planner's format.
#pragma once

#include <string>
#include <vector>

namespace fmcplan {

// The table of records and the header values, as text.
std::string ShowPlan(const std::string &bytes);

// The plan's waypoints (TOC and TOD left out: every planner places its own)
// in "gpx", "fms" (X-Plane 11), "xml-pln" (FSX), "fs9-pln" (FS2004) or
// "ofp" (SimBrief's XML plan); empty for another name. What the format
// cannot carry of this plan (so that its import would not give back the
// same records) is said in `dropped`, one line each.
std::string ExportPlan(const std::string &bytes, const std::string &format,
                       std::vector<std::string> *dropped = nullptr);
// The formats ExportPlan writes, as --to names them.
const std::vector<std::string> &ExportFormats();

} // namespace fmcplan
