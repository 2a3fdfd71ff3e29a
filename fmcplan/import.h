// `fmcplan import` as a function that simhost's fly command calls too:
// recognise (or take) the format, read the route, build the plan, write
// its text.
#pragma once

#include <string>

#include "fmcplan/plan.h"
#include "fmcplan/sources.h"

namespace fmcplan {

struct ImportResult {
    SourceFormat format = SourceFormat::Unknown;
    Plan plan;
    std::string text;        // the plan file's bytes
    std::string defaultName; // DEP-ARR.pln
};

// Imports the bytes of `path`. `format` Unknown means detect it from the
// content. Throws ImportError with a one-line reason naming the file.
ImportResult ImportSource(const std::string &bytes, const std::string &path, SourceFormat format,
                          const PlanOptions &options);

// The line `import` prints for record `index`.
std::string DescribeRecord(const PlanRecord &record, size_t index);

} // namespace fmcplan
