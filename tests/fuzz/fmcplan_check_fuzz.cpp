// Fuzz target of the plan tool's check, show and export: arbitrary bytes as
// a plan file, read with the gauge's own plan readers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fmcplan/check.h"
#include "fmcplan/show.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string bytes((const char *)data, size);
    fmcplan::CheckResult check = fmcplan::CheckPlan(bytes, "fuzz.pln");
    fmcplan::FormatCheck(check, "fuzz.pln");
    fmcplan::ShowPlan(bytes);
    std::vector<std::string> dropped;
    for (const std::string &format : fmcplan::ExportFormats())
        fmcplan::ExportPlan(bytes, format, &dropped);
    return 0;
}
