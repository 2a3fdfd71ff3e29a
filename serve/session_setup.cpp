// Opening `simhost serve`: the gauge libraries found, the gauges' folder
// prepared (its plan folder holding the plan given and, in a fresh folder,
// the plans beside it, imported when they are of another format, and an empty Gauges folder for the FMC's state
// file), the plan read and the first flight started. State: the
// ServeSession's folders and plan.
#include "serve/session.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "flight/fly_gauges.h"
#include "serve/plan_source.h"
#include "simhost/gauge.h"
#include "simhost/host_state.h"
#include "simhost/simulated_clock.h"
#include "simhost/text_font.h"
#include "toolfile/whole_file.h"

namespace fs = std::filesystem;

namespace {

// The FMC lists at most this many plans; a fresh folder takes no more.
constexpr size_t MaxPlans = 255;

bool is_plan_file(const fs::directory_entry &entry)
{
    std::error_code ignored;
    if (!entry.is_regular_file(ignored))
        return false;
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    return ext == ".pln";
}

// A fresh folder under the system's temporary folder.
bool make_fresh_folder(fs::path *made, std::string *error)
{
    std::error_code failed;
    fs::path base = fs::temp_directory_path(failed);
    if (failed)
        base = "/tmp";
    std::string pattern = (base / "simhost-serve-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        *error = "cannot make a folder under " + base.string() + ": " + std::strerror(errno);
        return false;
    }
    *made = pattern;
    return true;
}

// The plans beside `plan` (files of the extensions plans come in) taken
// into the plan folder, imported as --plan is, so that the page lists them
// as other plans to load. One that does not read is left out.
void take_sibling_plans(const fs::path &plan, const fs::path &folder)
{
    static const char *const extensions[] = {".pln", ".fms", ".gpx", ".xml"};
    std::error_code failed;
    size_t taken = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(plan.parent_path(), failed)) {
        std::error_code ignored;
        if (taken >= MaxPlans)
            break;
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return (char)std::tolower(c); });
        if (!entry.is_regular_file(ignored) || entry.file_size(ignored) > MaxPlanSourceBytes ||
            std::find(std::begin(extensions), std::end(extensions), ext) == std::end(extensions))
            continue;
        std::string bytes, why;
        PlanSource source;
        fs::path target;
        if (!toolfile::ReadWholeFile(entry.path().string(), MaxPlanSourceBytes, &bytes, &why) ||
            !TakePlanSource(bytes, entry.path().string(), &source, &why) ||
            fs::exists(fs::symlink_status(target = folder / (source.name + ".pln"), ignored)))
            continue;
        if (toolfile::WriteWholeFile(target.string(), source.text, &why))
            ++taken;
    }
}

} // namespace

void SetGaugeTimeScale(double scale)
{
    setenv("GAUGE_TIME_SCALE", std::to_string(scale).c_str(), 1);
}

std::vector<std::string> ServeSession::ListPlans(const fs::path &folder)
{
    std::vector<std::string> names;
    std::error_code failed;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, failed))
        if (is_plan_file(entry))
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

fs::path ServeSession::PlanFile(const fs::path &folder, const std::string &name)
{
    std::error_code failed;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, failed))
        if (is_plan_file(entry) && entry.path().stem().string() == name)
            return entry.path();
    return fs::path();
}

bool ServeSession::Open(const ServeOptions &options, const fs::path &programDir, std::string *error)
{
    options_ = options;
    fmcPath_ = FindGaugeLibrary("NavComputer", "fmc", options.gauges, programDir);
    panelPath_ = FindGaugeLibrary("GuidancePanel", "panel", options.gauges, programDir);
    if (fmcPath_.empty() || panelPath_.empty()) {
        *error = std::string("cannot find the ") + (fmcPath_.empty() ? "NavComputer" : "GuidancePanel") +
                 " library (give --gauges DIR)";
        return false;
    }
    // The display is the panel's third gauge; a gauges' folder without it
    // serves the other two.
    displayPath_ = FindGaugeLibrary("NavDisplay", "display", options.gauges, programDir);
    if (displayPath_.empty())
        std::fprintf(stderr, "simhost serve: no NavDisplay library found; serving without the display\n");
    if (!TextFontReady()) {
        *error = "the embedded font cannot be read";
        return false;
    }

    std::error_code failed;
    if (options.dir.empty()) {
        if (!make_fresh_folder(&workDir_, error))
            return false;
        madeWorkDir_ = true;
    } else {
        workDir_ = fs::absolute(options.dir, failed);
    }
    planFolder_ = workDir_ / "NavData" / "FlightPlans";
    fs::create_directories(planFolder_, failed);
    if (!failed)
        fs::create_directories(workDir_ / "Gauges", failed);
    if (failed) {
        *error = "cannot prepare " + workDir_.string() + ": " + failed.message();
        return false;
    }

    FlyPlan plan;
    if (!options.plan.empty()) {
        // Any format fmcplan imports; an FMC plan as it is. The plan goes
        // into the plan folder under a name nothing else holds there: a
        // source inside that folder (or an unrelated plan of the same name)
        // is never written over.
        fs::path source = fs::absolute(options.plan, failed);
        std::string bytes, why;
        if (!toolfile::ReadWholeFile(source.string(), MaxPlanSourceBytes, &bytes, &why)) {
            *error = "cannot read " + options.plan + ": " + why;
            return false;
        }
        PlanSource taken;
        if (!TakePlanSource(bytes, options.plan, &taken, error))
            return false;
        // Already there: the source itself when it is an FMC plan in the
        // folder, or the same plan taken in by an earlier start.
        fs::path target = planFolder_ / (taken.name + ".pln");
        std::string there;
        bool present = fs::is_regular_file(fs::symlink_status(target, failed)) &&
                       toolfile::ReadWholeFile(target.string(), MaxPlanSourceBytes, &there, &why) &&
                       there == taken.text;
        if (!present) {
            target = planFolder_ / (FreePlanName(planFolder_, taken.name) + ".pln");
            if (!toolfile::WriteWholeFile(target.string(), taken.text, &why)) {
                *error = "cannot write " + target.string() + ": " + why;
                return false;
            }
        }
        if (!ReadFlyPlan(target.string(), &plan, error))
            return false;
        if (madeWorkDir_)
            take_sibling_plans(source, planFolder_);
    } else {
        std::vector<std::string> listed = ListPlans(planFolder_);
        if (listed.empty()) {
            *error = "no plan: give --plan FILE, or a --dir whose NavData/FlightPlans holds one";
            return false;
        }
        if (!ReadFlyPlan(PlanFile(planFolder_, listed.front()).string(), &plan, error))
            return false;
    }
    plan_ = std::move(plan);
    ++planVersion_;
    PublishPlan();

    fs::current_path(workDir_, failed);
    if (failed) {
        *error = "cannot enter " + workDir_.string();
        return false;
    }
    Host().events.SetPanelThread();
    // The gauges' threads on simhost's clock, from before the first load.
    const char *clockWhy = "";
    if (!StartSimulatedClock(&clockWhy))
        std::fprintf(stderr, "simhost serve: the gauges' threads keep the wall clock: %s\n", clockWhy);
    nextPublish_ = Clock::now();
    return StartFlight(error);
}
