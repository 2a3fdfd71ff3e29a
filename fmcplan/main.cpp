// fmcplan: imports the routes pilots already have into the FMC's plan
// format, checks plans as the FMC reads them, shows and exports them.
//
//   fmcplan import SOURCE [-o OUT.pln] [--force] [--format ...] [profile options]
//   fmcplan check PLAN.pln...
//   fmcplan show PLAN.pln
//   fmcplan export PLAN.pln --to gpx|fms|xml-pln|fs9-pln|ofp [-o OUT] [--force]
//
// Exit status: 0 success, 1 a source that cannot be imported or a plan with
// an error, 2 a usage error, a file that cannot be read, or an output that
// cannot be written (or may not be replaced without --force).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "fmcplan/check.h"
#include "fmcplan/import.h"
#include "fmcplan/numbers.h"
#include "fmcplan/show.h"
#include "fmcplan/text_input.h"
#include "product_version.h"
#include "toolfile/whole_file.h"

using namespace fmcplan;
namespace fs = std::filesystem;

namespace {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::optional<double> number_option(const std::string &text, const char *option, double lo,
                                    double hi)
{
    if (text.empty())
        return std::nullopt;
    auto v = ParseNumber(text);
    if (!v || *v < lo || *v > hi)
        throw UsageError(std::string(option) + " takes a number from " + std::to_string((long)lo) +
                         " to " + std::to_string((long)hi) + ", not \"" + text + "\"");
    return v;
}

// FL350 or 35000.
std::optional<double> cruise_option(const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    std::string t = text;
    double scale = 1;
    if (t.size() > 2 && (t[0] == 'F' || t[0] == 'f') && (t[1] == 'L' || t[1] == 'l')) {
        t = t.substr(2);
        scale = 100;
    }
    auto v = ParseNumber(t);
    if (!v || *v * scale < 1000 || *v * scale > 60000)
        throw UsageError("--cruise takes FL350 or 35000 (1000 to 60000 ft), not \"" + text + "\"");
    return *v * scale;
}

std::optional<std::string> runway_option(const std::string &text, const char *option)
{
    if (text.empty())
        return std::nullopt;
    if (!IsRunwayField(text))
        throw UsageError(std::string(option) +
                         " takes DESIGNATOR/HEADING/LENGTH such as 27L/268/04200, not \"" + text + "\"");
    return text;
}

// Why `target` may not be replaced without --force, or empty when it may:
// the file being read is never written over, and an existing file is
// replaced only when it is of the kind the command writes (`plan`: an FMC
// plan for import; anything but an FMC plan for export, whose -o names a
// file of another planner).
std::string replace_refusal(const std::string &target, const std::string &source, bool plan)
{
    std::error_code failed;
    if (!fs::exists(fs::symlink_status(target, failed)))
        return "";
    if (fs::equivalent(source, target, failed))
        return "it is the file being read";
    std::string bytes, why;
    bool isPlan = toolfile::ReadPlanFile(target, &bytes, &why) &&
                  DetectFormat(DecodeText(bytes)) == SourceFormat::FmcPlan;
    if (plan && !isPlan)
        return "it exists and is not an FMC plan";
    if (!plan && isPlan)
        return "it is an FMC plan";
    return "";
}

// Writes the command's output; false, with the reason on standard error,
// when it cannot be written whole (the file there is then as it was).
bool write_output(const std::string &path, const std::string &text)
{
    std::string why;
    if (toolfile::WriteWholeFile(path, text, &why))
        return true;
    std::cerr << "fmcplan: " << path << ": cannot write the file: " << why << "\n";
    return false;
}

int run_import(const std::string &source, const std::string &out, const std::string &formatName,
               const PlanOptions &options, bool force)
{
    SourceFormat format = SourceFormat::Unknown;
    if (formatName != "auto") {
        format = FormatFromName(formatName);
        if (format == SourceFormat::Unknown)
            throw UsageError("--format takes auto, xml-pln, fs9-pln, fms, gpx or ofp");
    }
    std::string bytes, why;
    if (!toolfile::ReadPlanFile(source, &bytes, &why)) {
        std::cerr << "fmcplan: " << source << ": cannot read the file: " << why << "\n";
        return 2;
    }
    ImportResult result;
    try {
        result = ImportSource(bytes, source, format, options);
    } catch (const ImportError &e) {
        std::cerr << "fmcplan: " << e.what() << "\n";
        return 1;
    }
    std::string path = out.empty() ? result.defaultName : out;
    std::string refusal = force ? "" : replace_refusal(path, source, true);
    if (!refusal.empty()) {
        std::cerr << "fmcplan: " << path << ": not replaced: " << refusal
                  << "; name another file with -o, or give --force to replace it\n";
        return 2;
    }
    for (size_t i = 0; i < result.plan.records.size(); ++i)
        std::cout << DescribeRecord(result.plan.records[i], i) << "\n";
    for (const std::string &w : result.plan.warnings)
        std::cout << source << ": warning: " << w << "\n";
    if (!write_output(path, result.text))
        return 2;
    std::cout << "wrote " << path << " (" << result.plan.records.size() << " records, from "
              << FormatDescription(result.format) << ")\n";
    return 0;
}

int run_check(const std::vector<std::string> &plans)
{
    int status = 0;
    for (const std::string &path : plans) {
        std::string bytes, why;
        if (!toolfile::ReadPlanFile(path, &bytes, &why)) {
            std::cout << path << ": error: cannot read the file: " << why << "\n";
            status = 2;
            continue;
        }
        CheckResult result = CheckPlan(bytes, path);
        std::cout << FormatCheck(result, path);
        if (result.errors > 0 && status == 0)
            status = 1;
    }
    return status;
}

int run_show(const std::string &path)
{
    std::string bytes, why;
    if (!toolfile::ReadPlanFile(path, &bytes, &why)) {
        std::cerr << "fmcplan: " << path << ": cannot read the file: " << why << "\n";
        return 2;
    }
    std::cout << ShowPlan(bytes);
    return 0;
}

int run_export(const std::string &path, const std::string &to, const std::string &out, bool force)
{
    std::string bytes, why;
    if (!toolfile::ReadPlanFile(path, &bytes, &why)) {
        std::cerr << "fmcplan: " << path << ": cannot read the file: " << why << "\n";
        return 2;
    }
    // Only a plan the FMC reads is exported: anything else would come out
    // as an empty route.
    CheckResult check = CheckPlan(bytes, path);
    if (check.errors > 0) {
        for (const Finding &f : check.findings)
            if (f.error)
                std::cerr << path << ":" << f.line << ":" << f.column << ": error: " << f.text << "\n";
        std::cerr << "fmcplan: " << path << ": not exported: the FMC cannot read it as a plan\n";
        return 1;
    }
    std::vector<std::string> dropped;
    std::string text = ExportPlan(bytes, to, &dropped);
    for (const std::string &d : dropped)
        std::cerr << "fmcplan: the " << to << " export drops " << d << "\n";
    if (out.empty()) {
        std::cout << text;
        return 0;
    }
    std::string refusal = force ? "" : replace_refusal(out, path, false);
    if (!refusal.empty()) {
        std::cerr << "fmcplan: " << out << ": not replaced: " << refusal
                  << "; name another file with -o, or give --force to replace it\n";
        return 2;
    }
    if (!write_output(out, text))
        return 2;
    std::cout << "wrote " << out << "\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    CLI::App app{"fmcplan: import routes into the FMC's plan format, check, show and export plans"};
    app.set_version_flag("--version", "fmcplan (" PRODUCT_NAME ") " PRODUCT_VERSION);
    app.footer("Exit status: 0 done; 1 a source that cannot be imported, a plan with an error, or a file\n"
               "that is not a plan given to export; 2 a usage error, a file that cannot be read (a folder,\n"
               "a device, a FIFO, over 16 MiB), or an output that cannot be written or may not be\n"
               "replaced without --force. Outputs are replaced whole or left as they were.");
    app.require_subcommand(1);
    // Paths may begin with "/" (Wine passes Unix paths through): never take
    // them for Windows-style options.
    app.allow_windows_style_options(false);

    std::string source, out, format = "auto", aircraft, cruise, climbRate, descentRate, climbSpeed,
                cruiseSpeed, descentSpeed, departureRunway, arrivalRunway;
    CLI::App *import = app.add_subcommand("import", "import a route from another planner's file");
    import->add_option("SOURCE", source, "the source file")->required();
    bool force = false;
    import->add_option("-o", out, "the plan to write (default DEP-ARR.pln)");
    import->add_flag("--force", force, "replace the -o file even when it is the source or not an FMC plan");
    import->add_option("--format", format, "auto|xml-pln|fs9-pln|fms|gpx|ofp (default auto)");
    import->add_option("--aircraft", aircraft, "the AIRCRAFT= text");
    import->add_option("--cruise", cruise, "cruise altitude, FL350 or 35000");
    import->add_option("--climb-rate", climbRate, "feet per minute");
    import->add_option("--descent-rate", descentRate, "feet per minute");
    import->add_option("--climb-speed", climbSpeed, "knots");
    import->add_option("--cruise-speed", cruiseSpeed, "knots");
    import->add_option("--descent-speed", descentSpeed, "knots");
    import->add_option("--departure-runway", departureRunway, "such as 27L/268/04200");
    import->add_option("--arrival-runway", arrivalRunway, "such as 09/090/03902");

    std::vector<std::string> checkPlans;
    CLI::App *check = app.add_subcommand("check", "check plans as the FMC reads them");
    check->add_option("PLAN", checkPlans, "plan files")->required();

    std::string showPlan;
    CLI::App *show = app.add_subcommand("show", "print a plan as the FMC will see it");
    show->add_option("PLAN", showPlan, "plan file")->required();

    std::string exportPlan, to, exportOut;
    CLI::App *exporter = app.add_subcommand("export", "write a plan in another format");
    exporter->add_option("PLAN", exportPlan, "plan file")->required();
    exporter->add_option("--to", to, "gpx|fms|xml-pln|fs9-pln|ofp")
        ->required()
        ->check(CLI::IsMember(ExportFormats()));
    exporter->add_option("-o", exportOut, "the file to write (default: standard output)");
    exporter->add_flag("--force", force, "replace the -o file even when it is the plan read or an FMC plan");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    try {
        if (*import) {
            PlanOptions options;
            if (!aircraft.empty())
                options.aircraft = aircraft;
            options.cruiseAltitude = cruise_option(cruise);
            options.climbRate = number_option(climbRate, "--climb-rate", 100, 10000);
            options.descentRate = number_option(descentRate, "--descent-rate", 100, 10000);
            options.climbSpeed = number_option(climbSpeed, "--climb-speed", 60, 700);
            options.cruiseSpeed = number_option(cruiseSpeed, "--cruise-speed", 60, 700);
            options.descentSpeed = number_option(descentSpeed, "--descent-speed", 60, 700);
            options.departureRunway = runway_option(departureRunway, "--departure-runway");
            options.arrivalRunway = runway_option(arrivalRunway, "--arrival-runway");
            return run_import(source, out, format, options, force);
        }
        if (*check)
            return run_check(checkPlans);
        if (*show)
            return run_show(showPlan);
        if (*exporter)
            return run_export(exportPlan, to, exportOut, force);
    } catch (const UsageError &e) {
        std::cerr << "fmcplan: " << e.what() << "\n";
        return 2;
    }
    return 2;
}
