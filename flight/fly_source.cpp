// simhost fly's plan source: read, import when needed, then check.
#include "flight/fly_source.h"

#include <cstdio>
#include <filesystem>

#include "fmcplan/check.h"
#include "fmcplan/import.h"
#include "fmcplan/text_input.h"
#include "toolfile/whole_file.h"

namespace fs = std::filesystem;

bool PrepareFlySource(const std::string &source, const std::string &planFolder, FlySource *out)
{
    std::string bytes, why;
    if (!toolfile::ReadPlanFile(source, &bytes, &why)) {
        std::fprintf(stderr, "simhost fly: cannot read the plan %s: %s\n", source.c_str(), why.c_str());
        return false;
    }
    *out = FlySource();
    out->name = fs::path(source).filename().string();
    std::string label = source;
    fmcplan::SourceFormat format = fmcplan::DetectFormat(fmcplan::DecodeText(bytes));
    if (format != fmcplan::SourceFormat::FmcPlan && format != fmcplan::SourceFormat::Unknown) {
        fmcplan::ImportResult imported;
        try {
            imported = fmcplan::ImportSource(bytes, source, format, {});
        } catch (const fmcplan::ImportError &e) {
            std::fprintf(stderr, "simhost fly: cannot import %s\n", e.what());
            return false;
        }
        out->name = imported.defaultName;
        label = (fs::path(planFolder) / out->name).string();
        std::printf("simhost fly: imported %s (%s) into %s, %zu records\n", source.c_str(),
                    fmcplan::FormatDescription(format), label.c_str(), imported.plan.records.size());
        for (const std::string &w : imported.plan.warnings)
            std::printf("%s: warning: %s\n", source.c_str(), w.c_str());
        bytes = std::move(imported.text);
    }
    out->text = bytes;
    fmcplan::CheckResult check = fmcplan::CheckPlan(bytes, label);
    if (check.findings.empty())
        return true;
    std::string lines = fmcplan::FormatCheck(check, label);
    if (check.errors > 0) {
        std::fprintf(stderr, "%ssimhost fly: the FMC cannot fly %s as it is\n", lines.c_str(), label.c_str());
        return false;
    }
    std::fputs(lines.c_str(), stdout);
    return true;
}
