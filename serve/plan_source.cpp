// Taking a plan source through fmcplan's importer. No state.
#include "serve/plan_source.h"

#include <cctype>
#include <exception>

#include "fmcplan/check.h"
#include "fmcplan/import.h"
#include "fmcplan/sources.h"
#include "fmcplan/text_input.h"

namespace {

constexpr size_t MaxPlanName = 32;

} // namespace

std::string PlanNameOf(const std::string &fileName)
{
    size_t slash = fileName.find_last_of("/\\");
    std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0)
        base.resize(dot);
    std::string name;
    for (unsigned char c : base)
        if (name.size() < MaxPlanName && (std::isalnum(c) || c == '-' || c == '_'))
            name += (char)c;
    return name.empty() ? std::string("UPLOAD") : name;
}

std::string FreePlanName(const std::filesystem::path &folder, const std::string &name)
{
    std::string free = name;
    std::error_code ignored;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(folder / (free + ".pln"), ignored)); ++n)
        free = name + "-" + std::to_string(n);
    return free;
}

bool TakePlanSource(const std::string &bytes, const std::string &path, PlanSource *out, std::string *error)
{
    if (bytes.size() > MaxPlanSourceBytes) {
        *error = path + ": larger than a plan may be (256 KiB)";
        return false;
    }
    out->name = PlanNameOf(path);
    try {
        if (fmcplan::DetectFormat(fmcplan::DecodeText(bytes)) == fmcplan::SourceFormat::FmcPlan) {
            out->text = bytes;
        } else {
            fmcplan::ImportResult imported =
                fmcplan::ImportSource(bytes, path, fmcplan::SourceFormat::Unknown, fmcplan::PlanOptions());
            out->text = std::move(imported.text);
        }
    } catch (const std::exception &e) {
        *error = e.what();
        return false;
    }
    // Checked as `fmcplan check` checks it: a plan with an error is not flown.
    fmcplan::CheckResult check = fmcplan::CheckPlan(out->text, out->name + ".pln");
    for (const fmcplan::Finding &f : check.findings)
        if (f.error) {
            *error = out->name + ".pln:" + std::to_string(f.line) + ":" + std::to_string(f.column) +
                     ": error: " + f.text;
            return false;
        }
    return true;
}
