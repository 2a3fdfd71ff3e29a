// Checking a plan file the way the FMC will read it: every problem as
// "PATH:LINE:COLUMN: error: TEXT" or "... warning: TEXT".
#pragma once

#include <string>
#include <vector>

namespace fmcplan {

struct Finding {
    int line = 1, column = 1;
    bool error = false;
    std::string text;
};

struct CheckResult {
    std::vector<Finding> findings; // in file order
    int records = 0;               // records the FMC takes
    int errors = 0, warnings = 0;
};

// Checks the bytes of a plan file named `path` (the name goes into the
// hints the findings give, such as the import command that converts it).
CheckResult CheckPlan(const std::string &bytes, const std::string &path);

// The findings as lines "PATH:LINE:COLUMN: error: TEXT", then the summary
// line "PATH: N records, E errors, W warnings".
std::string FormatCheck(const CheckResult &result, const std::string &path);

} // namespace fmcplan
