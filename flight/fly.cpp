// The `simhost fly` command: options, the gauges' working folder, loading
// both gauges, the clicks that load the plan, and the outputs after the
// flight. State: none beyond the run.
#include "flight/fly.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "platform/platform.h"
#include "flight/aircraft.h"
#include "flight/command_line.h"
#include "flight/fly_cockpit.h"
#include "flight/fly_display.h"
#include "flight/fly_flight.h"
#include "flight/fly_gauges.h"
#include "flight/fly_plan.h"
#include "flight/fly_source.h"
#include "flight/fly_summary.h"
#include "flight/fly_table.h"
#include "simhost/gauge.h"
#include "simhost/gauge_picture.h"
#include "simhost/host_state.h"
#include "simhost/module_loader.h"
#include "simhost/numbers.h"
#include "simhost/render.h"
#include "simhost/run_blocks.h"
#include "simhost/simulated_clock.h"
#include "simhost/text_font.h"
#include "flight/track_plot.h"
#include "toolfile/whole_file.h"

namespace fs = std::filesystem;

namespace {

// The simulated clock at the start of the flight.
constexpr int StartHours = 12, StartMinutes = 0;
// Frames with the aircraft at rest after loading, before the first click.
constexpr int SettleFrames = 5;
// The gauges' working folder inside the output folder: fly empties it.
const char *const WorkFolder = "simhost-fly-dir";

struct FlyOptions {
    std::string plan = "data/NavData/FlightPlans/KLAX-KSAN.pln";
    std::string out = "fly-out";
    std::string gauges; // a folder holding NavComputer and GuidancePanel
    double scale = DefaultFlyScale;
    double limitMinutes = 0.0; // simulated; 0: twice the plan's time and 20 minutes
    bool simulatedClock = false; // --time simulated
    Wind wind;                   // calm unless --wind
};

// Reads the options into `o`; false with what is wrong in `error`.
bool parse(int argc, char **argv, FlyOptions *o, std::string *error)
{
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        const char *v = OptionValue(argc, argv, &i, {"--plan", "--out", "--gauges", "--scale", "--limit", "--time", "--wind"},
                                    error);
        if (v == nullptr)
            return false;
        char *end = nullptr;
        if (arg == "--plan")
            o->plan = v;
        else if (arg == "--out")
            o->out = v;
        else if (arg == "--gauges")
            o->gauges = v;
        else if (arg == "--scale") {
            o->scale = std::strtod(v, &end);
            if (end == v || *end != '\0' || !(o->scale >= 0.1 && o->scale <= 1000.0)) {
                *error = "--scale takes a number from 0.1 to 1000, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--time") {
            if (std::strcmp(v, "simulated") != 0 && std::strcmp(v, "wall") != 0) {
                *error = "--time takes wall or simulated, not '" + std::string(v) + "'";
                return false;
            }
            o->simulatedClock = std::strcmp(v, "simulated") == 0;
        } else if (arg == "--wind") {
            std::optional<Wind> wind = ParseWind(v);
            if (!wind) {
                *error = "--wind takes DIR/KT (degrees 0-360 it blows from / knots 0-250), not '" +
                         std::string(v) + "'";
                return false;
            }
            o->wind = *wind;
        } else if (arg == "--limit") {
            o->limitMinutes = std::strtod(v, &end);
            if (end == v || *end != '\0' || !(o->limitMinutes > 0.0)) {
                *error = "--limit takes a number of minutes above 0, not '" + std::string(v) + "'";
                return false;
            }
        }
    }
    return true;
}

// The gauges read the time scale once, at their first sleep: it must be in
// the environment before they are loaded.
void set_time_scale(double scale)
{
    char text[64];
    std::snprintf(text, sizeof text, "GAUGE_TIME_SCALE=%g", scale);
#if defined(_WIN32)
    _putenv(text); // also sets the process environment that GetEnvironmentVariable reads
#else
    setenv("GAUGE_TIME_SCALE", text + std::strlen("GAUGE_TIME_SCALE="), 1);
#endif
}

bool terminal_output()
{
#if defined(_WIN32)
    return _isatty(_fileno(stdout)) != 0;
#else
    return isatty(fileno(stdout)) != 0;
#endif
}

// The width of the terminal on standard output; 80 when it cannot be told.
int terminal_columns()
{
#if defined(_WIN32)
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info))
        return info.srWindow.Right - info.srWindow.Left + 1;
#else
    struct winsize size;
    if (ioctl(fileno(stdout), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    return 80;
}

// Loads a gauge onto the host; null, with the reason printed, when it
// does not load.
Gauge *load(const std::string &path, const std::string &name)
{
    std::string why;
    Gauge *gauge = LoadHostGauge(path, name, &why);
    if (gauge == nullptr)
        std::fprintf(stderr, "simhost fly: %s\n", why.c_str());
    return gauge;
}

// A fresh working folder: the plan alone under NavData/FlightPlans (the
// FMC lists that folder) and an empty Gauges folder for its state file.
// Its path in `planPath`.
bool prepare_folder(const fs::path &dir, const FlySource &source, std::string *planPath)
{
    std::error_code failed;
    fs::remove_all(dir, failed);
    fs::create_directories(dir / "NavData" / "FlightPlans", failed);
    if (!failed)
        fs::create_directories(dir / "Gauges", failed);
    std::string why = failed.message();
    *planPath = (dir / "NavData" / "FlightPlans" / source.name).string();
    if (failed || !toolfile::WriteWholeFile(*planPath, source.text, &why)) {
        std::fprintf(stderr, "simhost fly: cannot prepare %s: %s\n", dir.string().c_str(), why.c_str());
        return false;
    }
    return true;
}

// Outputs that could not be made or written; any of them fails the run.
int WriteFailures = 0;

// Writes one output with `write` (false, with the reason, when it failed),
// listing it as written or reporting it.
bool write_file(const fs::path &path, const std::function<bool(const std::string &, std::string *)> &write,
                std::vector<std::string> *written)
{
    std::string why;
    if (!write(path.string(), &why)) {
        std::fprintf(stderr, "simhost fly: cannot write %s: %s\n", path.string().c_str(), why.c_str());
        ++WriteFailures;
        return false;
    }
    written->push_back(path.string());
    return true;
}

bool write_picture(const fs::path &path, const Canvas &canvas, std::vector<std::string> *written)
{
    return write_file(path, [&](const std::string &p, std::string *why) { return WritePng(p, canvas, why); },
                      written);
}

bool write_gauge(const Gauge &gauge, int scale, const fs::path &path, std::vector<std::string> *written)
{
    Canvas canvas;
    std::string why;
    if (!RenderGauge(gauge, scale, &canvas, &why)) {
        std::fprintf(stderr, "simhost fly: %s\n", why.c_str());
        ++WriteFailures;
        return false;
    }
    return write_picture(path, canvas, written);
}

// Ctrl-C or SIGTERM ends the flight as its end would: the outputs written,
// the gauges killed (the FMC saves its state) and their blocks released.
std::atomic<bool> Interrupted{false};

void on_interrupt(int) { Interrupted.store(true); }

// The gauges' named blocks are the machine's. The FMC makes its plan block
// under a name nobody holds, but the panel shares a "NDPassData" block that
// another program already holds, at that block's own size. Say so, since
// the display settings may then not be the flight's own.
void warn_of_held_blocks()
{
    for (const char *name : {"NDPassData"}) {
        PlatformSharedBlock block;
        if (!PlatformAttachSharedBlock(name, &block))
            continue;
        std::fprintf(stderr,
                     "simhost fly: warning: another program holds the shared block %s (%u bytes); "
                     "the gauges will share it\n",
                     name, (unsigned)block.size);
        PlatformCloseSharedBlock(&block);
    }
}

} // namespace

void FlyHelp(std::FILE *out)
{
    std::fprintf(out,
                 "usage: simhost fly [--plan FILE.pln] [--scale S] [--out DIR] [--gauges DIR]\n"
                 "                   [--limit MINUTES] [--time wall|simulated] [--wind DIR/KT]\n"
                 "\n"
                 "Flies a flight plan with the three gauges on one panel: the aircraft stands on\n"
                 "the plan's departure, the FMC loads the plan and EXEC flies it through the\n"
                 "autopilot to the destination. Writes pictures, a track plot, the key-event\n"
                 "log, the track and a summary into the output folder.\n"
                 "\n"
                 "  --plan    the flight plan (default %s), or a route in another\n"
                 "            planner's format (XML or FS2004 .pln, X-Plane .fms, GPX, SimBrief\n"
                 "            XML), imported into fly's own working folder in the output folder,\n"
                 "            never beside the source; the plan is checked\n"
                 "            as the FMC reads it: an error stops the flight, a warning is shown\n"
                 "  --scale   simulated seconds per wall second (default %g)\n"
                 "  --out     the output folder (default %s)\n"
                 "  --gauges  the folder of the NavComputer, GuidancePanel and NavDisplay\n"
                 "            libraries, used alone (default $SIMHOST_GAUGE_DIR, then beside\n"
                 "            simhost and in its build tree)\n"
                 "  --limit   simulated minutes after which the flight stops\n"
                 "            (default twice the plan's time and 20 minutes)\n"
                 "  --time    wall: paced on the wall clock at the time scale (default);\n"
                 "            simulated: on simhost's simulated clock, as fast as the machine\n"
                 "            runs it, with the same outputs on every run\n"
                 "  --wind    a wind throughout the flight: from DIR degrees at KT knots\n"
                 "            (default calm); the aircraft flies indicated airspeed, and\n"
                 "            its ground speed follows from its true airspeed and the wind\n"
                 "  -h, --help  this help\n"
                 "\n"
                 "Ctrl-C or SIGTERM ends the flight early: the outputs are written with the\n"
                 "flight so far and the gauges are killed (the FMC saves its state).\n"
                 "\n"
                 "Exit status: 0 the route ended at the destination; 1 it did not (or the\n"
                 "flight was interrupted); 2 a usage or setup error (a plan that cannot be\n"
                 "read or does not check, gauges not found, a plan the FMC does not list or\n"
                 "cannot open), or an output that cannot be written.\n",
                 FlyOptions().plan.c_str(), DefaultFlyScale, FlyOptions().out.c_str());
}

int FlyCommand(int argc, char **argv)
{
    FlyOptions o;
    std::string wrong;
    if (!parse(argc, argv, &o, &wrong))
        return CommandUsageError("fly", wrong);
    std::error_code ignored;
    fs::path programDir = fs::absolute(fs::path(argv[0]), ignored).parent_path();
    fs::path out = fs::absolute(o.out, ignored).lexically_normal();
    fs::path work = out / WorkFolder;
    FlySource source;
    if (!PrepareFlySource(o.plan, (work / "NavData" / "FlightPlans").string(), &source))
        return 2;
    FlyPlan plan;
    std::string why;
    if (!ReadFlyPlanText(source.text, (work / "NavData" / "FlightPlans" / source.name).string(), &plan, &why)) {
        std::fprintf(stderr, "simhost fly: %s\n", why.c_str());
        return 2;
    }
    std::string fmcPath = FindGaugeLibrary("NavComputer", "fmc", o.gauges, programDir);
    std::string panelPath = FindGaugeLibrary("GuidancePanel", "panel", o.gauges, programDir);
    std::string displayPath = FindGaugeLibrary("NavDisplay", "display", o.gauges, programDir);
    if (fmcPath.empty() || panelPath.empty()) {
        const char *missing = fmcPath.empty() ? "NavComputer" : "GuidancePanel";
        if (!o.gauges.empty())
            std::fprintf(stderr, "simhost fly: no %s%s in %s (--gauges)\n", missing, LibrarySuffix(),
                         o.gauges.c_str());
        else
            std::fprintf(stderr, "simhost fly: cannot find the %s library (give --gauges DIR)\n", missing);
        return 2;
    }
    if (!TextFontReady()) {
        std::fprintf(stderr, "simhost fly: the embedded font cannot be read\n");
        return 2;
    }
    std::string planPath;
    if (!prepare_folder(work, source, &planPath))
        return 2;
    fs::current_path(work, ignored);
    set_time_scale(o.scale);
    // A flight of its own blocks, named before any block is; those of runs
    // that died are removed.
    UsePrivateBlockNames("fly");
    ReclaimDeadRunBlocks();
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);

    // The aircraft on the departure, facing along its runway, before the
    // gauges read it.
    Host().events.SetPanelThread();
    SetAircraftModel(true);
    Host().variables.Set(simhost::token::Units, 0.0);
    const PlanWaypoint &departure = plan.waypoints.front();
    double heading = plan.runwayHeading >= 0 ? plan.runwayHeading : departure.course;
    HostAircraft().placeOnGround(departure.lat, departure.lon, departure.altitudeFt, heading);
    HostAircraft().setArrivalElevation(plan.waypoints.back().altitudeFt);
    HostAircraft().setClock(StartHours, StartMinutes);
    Host().variables.Set(simhost::token::WindDirection, o.wind.fromDeg);
    Host().variables.Set(simhost::token::WindSpeed, o.wind.speedKt);

    warn_of_held_blocks();
    const char *clockWhy = "";
    if (o.simulatedClock && !StartSimulatedClock(&clockWhy)) {
        std::fprintf(stderr, "simhost fly: %s\n", clockWhy);
        return 2;
    }
    Gauge *fmc = load(fmcPath, "NavComputer");
    Gauge *panel = fmc != nullptr ? load(panelPath, "GuidancePanel") : nullptr;
    FlyDisplay display;
    if (panel == nullptr || !LoadFlyDisplay(&display, panel, displayPath)) {
        UnloadHostGauges();
        return 2;
    }
    for (int i = 0; i < SettleFrames; ++i)
        SetupFrame();

    if (o.simulatedClock)
        std::printf("simhost fly: %s, %.1f NM, simulated clock\n", plan.name.c_str(),
                    plan.waypoints.back().distanceNm);
    else
        std::printf("simhost fly: %s, %.1f NM, time scale %g\n", plan.name.c_str(),
                    plan.waypoints.back().distanceNm, o.scale);
    std::vector<std::string> written;
    if (!SelectFmcPlan(*fmc, plan.name, SetupFrame, &why)) {
        // The flight cannot start: a setup error, as a plan that cannot be
        // read is.
        std::fprintf(stderr, "simhost fly: %s\n", why.c_str());
        UnloadHostGauges();
        return 2;
    }
    write_gauge(*fmc, FmcPictureScale, out / "fmc-route.png", &written);
    PressFmcKey(*fmc, FmcKey::Legs);
    SetupFrame();
    write_gauge(*fmc, FmcPictureScale, out / "fmc-legs.png", &written);
    FlightRecord record;
    SetDisplayForDeparture(display, SetupFrame, &record);

    FlightSetup setup;
    setup.plan = &plan;
    setup.fmc = fmc;
    setup.panel = panel;
    setup.scale = o.scale;
    setup.simulatedClock = o.simulatedClock;
    double limit = o.limitMinutes > 0.0 ? o.limitMinutes : plan.waypoints.back().minutes * 2.0 + 20.0;
    setup.limitSeconds = limit * 60.0;
    setup.liveProgress = terminal_output();
    setup.terminalColumns = terminal_columns();
    setup.cruiseHook = [&](double time) {
        TakeCruiseDisplayPictures(display, time, [&] { RunHostFrame(0.0, time, &record); }, &record);
    };
    setup.endHook = [&](double) { TakeEndDisplayPicture(display); };
    setup.stop = &Interrupted;
    FlightPictures pictures;
    FlyRoute(setup, &record, &pictures);
    UnloadHostGauges();

    if (pictures.cruise) {
        write_picture(out / "fmc-progress-cruise.png", pictures.fmcCruise, &written);
        write_picture(out / "panel-cruise.png", pictures.panelCruise, &written);
    }
    write_picture(out / "fmc-end.png", pictures.fmcEnd, &written);
    write_picture(out / "panel-end.png", pictures.panelEnd, &written);
    for (const auto &[file, canvas] : display.pictures)
        write_picture(out / file, canvas, &written);
    write_picture(out / "track.png", PlotTrack(plan, record), &written);
    write_file(out / "events.log",
               [&](const std::string &path, std::string *why) { return WriteEventLog(path, record, why); },
               &written);
    write_file(out / "track.csv",
               [&](const std::string &path, std::string *why) { return WriteTrackCsv(path, record, why); },
               &written);
    std::string summary = SummaryText(plan, record);
    write_file(out / "summary.txt",
               [&](const std::string &path, std::string *why) {
                   return toolfile::WriteWholeFile(path, summary, why);
               },
               &written);

    if (record.interrupted)
        std::fprintf(stderr, "simhost fly: interrupted after %s simulated; the outputs hold the flight so far\n",
                     ClockText(record.simulatedSeconds).c_str());
    std::printf("\n%s\n", FlightTable(plan, record).c_str());
    std::printf("written:\n");
    for (const std::string &path : written)
        std::printf("  %s\n", path.c_str());
    bool printed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    if (!printed)
        std::fprintf(stderr, "simhost fly: cannot write the output\n");
    // Every output is part of the result: one that was not written fails
    // the run, however the flight went.
    if (!printed || WriteFailures > 0)
        return 2;
    return OutcomeOf(plan, record).destinationReached ? 0 : 1;
}
