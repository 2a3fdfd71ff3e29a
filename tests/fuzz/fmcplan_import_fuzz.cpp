// Fuzz target of one of the plan tool's importers (the format is chosen at
// build time by FUZZ_FORMAT): arbitrary bytes as a source file in that
// format. A source is either refused with an ImportError or becomes a plan,
// and every plan the import writes must pass the check without an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fmcplan/check.h"
#include "fmcplan/import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string bytes((const char *)data, size);
    fmcplan::ImportResult result;
    try {
        result = fmcplan::ImportSource(bytes, "fuzz", fmcplan::FUZZ_FORMAT, {});
    } catch (const fmcplan::ImportError &) {
        return 0;
    }
    fmcplan::CheckResult check = fmcplan::CheckPlan(result.text, "fuzz.pln");
    if (check.errors != 0) {
        std::fputs(fmcplan::FormatCheck(check, "fuzz.pln").c_str(), stderr);
        std::abort(); // an imported plan the FMC cannot read
    }
    return 0;
}
