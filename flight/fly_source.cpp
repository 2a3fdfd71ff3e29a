// simhost fly's plan source: import when needed, then check.
#include "flight/fly_source.h"

#include <cstdio>
#include <filesystem>

#include "fmcplan/check.h"
#include "fmcplan/import.h"
#include "fmcplan/text_input.h"

namespace fs = std::filesystem;

bool PrepareFlySource(const std::string &source, const std::string &outDir, std::string *planPath)
{
    *planPath = source;
    auto bytes = fmcplan::ReadFileBytes(source);
    if (!bytes)
        return true; // the plan reader says why it cannot be read
    fmcplan::SourceFormat format = fmcplan::DetectFormat(fmcplan::DecodeText(*bytes));
    if (format != fmcplan::SourceFormat::FmcPlan && format != fmcplan::SourceFormat::Unknown) {
        fmcplan::ImportResult imported;
        try {
            imported = fmcplan::ImportSource(*bytes, source, format, {});
        } catch (const fmcplan::ImportError &e) {
            std::fprintf(stderr, "simhost fly: cannot import %s\n", e.what());
            return false;
        }
        std::error_code failed;
        fs::create_directories(outDir, failed);
        std::string path = (fs::path(outDir) / imported.defaultName).string();
        if (failed || !fmcplan::WriteFileBytes(path, imported.text)) {
            std::fprintf(stderr, "simhost fly: cannot write the imported plan %s\n", path.c_str());
            return false;
        }
        std::printf("simhost fly: imported %s (%s) into %s, %zu records\n", source.c_str(),
                    fmcplan::FormatDescription(format), path.c_str(), imported.plan.records.size());
        for (const std::string &w : imported.plan.warnings)
            std::printf("%s: warning: %s\n", source.c_str(), w.c_str());
        *planPath = path;
        bytes = imported.text;
    }
    fmcplan::CheckResult check = fmcplan::CheckPlan(*bytes, *planPath);
    if (check.findings.empty())
        return true;
    std::string lines = fmcplan::FormatCheck(check, *planPath);
    if (check.errors > 0) {
        std::fprintf(stderr, "%ssimhost fly: the FMC cannot fly %s as it is\n", lines.c_str(),
                     planPath->c_str());
        return false;
    }
    std::fputs(lines.c_str(), stdout);
    return true;
}
