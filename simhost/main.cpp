// simhost's command line: the table of subcommands, the help and version
// forms, and `simhost run` (a script with DIR as the gauges' current
// directory); `simhost fly` is the demo flight (flight/fly.h). A new
// subcommand is one row of `subcommands` with its help and its work.
// State: none beyond the run.
//
// Exit status: 0 done; 2 a usage error (said on standard error with the
// way to the help); the subcommands' own statuses otherwise.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "flight/aircraft.h"
#include "flight/fly.h"
#include "product_version.h"
#if defined(SIMHOST_SERVE)
#include "serve/serve.h"
#endif
#include "simhost/file_reason.h"
#include "simhost/host_state.h"
#include "simhost/script.h"
#include "simhost/text_font.h"

namespace fs = std::filesystem;

namespace {

// ---- simhost run ----------------------------------------------------------

void run_help(std::FILE *out)
{
    std::fprintf(out,
                 "usage: simhost run [--dir DIR] SCRIPT|-\n"
                 "\n"
                 "Runs a script of host commands: loads gauge libraries as the simulator's\n"
                 "panel system does, sets simulator variables, clicks the gauges' keys, runs\n"
                 "frames, and prints or draws what the gauges show. '-' reads the script\n"
                 "from standard input. The commands are listed in README.md.\n"
                 "\n"
                 "  --dir DIR   the gauges' current directory, where the FMC finds\n"
                 "              NavData\\FlightPlans and writes Gauges\\fp.tmp (default: here)\n"
                 "  -h, --help  this help\n"
                 "\n"
                 "A relative 'load PATH' is looked for here, then in $SIMHOST_GAUGE_DIR; a\n"
                 "PATH without an extension gets the system's library suffix (%s).\n"
                 "\n"
                 "Exit status: 0 the script ran to its end; 1 a script error, said as\n"
                 "'error <line>: <reason>'; 2 a usage error; 3 a gauge broke the host's\n"
                 "rules.\n",
#if defined(_WIN32)
                 ".gau"
#else
                 ".so"
#endif
    );
}

int run_usage_error(const std::string &what)
{
    std::fprintf(stderr, "simhost run: %s\nRun 'simhost run --help' for its usage.\n", what.c_str());
    return 2;
}

int run(int argc, char **argv)
{
    std::string dir, scriptPath;
    bool haveScript = false;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--dir") {
            if (i + 1 >= argc)
                return run_usage_error("--dir needs a folder");
            dir = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-')
            return run_usage_error("unknown option '" + arg + "'");
        else if (!haveScript) {
            scriptPath = arg;
            haveScript = true;
        } else
            return run_usage_error("one script at a time: '" + arg + "' is a second one");
    }
    if (!haveScript || scriptPath.empty())
        return run_usage_error("no script given");

    ScriptPlaces places;
    places.startDir = fs::current_path();
    // Taken as an absolute path now: the script runs inside DIR, where a
    // relative folder would name another place.
    if (const char *gaugeDir = std::getenv("SIMHOST_GAUGE_DIR"); gaugeDir && *gaugeDir) {
        std::error_code ignored;
        places.gaugeDir = fs::absolute(gaugeDir, ignored).string();
    }

    // The script is opened where simhost was started, before it moves into DIR.
    std::ifstream file;
    if (scriptPath != "-") {
        if (!IsFolder(scriptPath))
            file.open(scriptPath, std::ios::binary);
        if (!file.is_open()) {
            std::fprintf(stderr, "simhost run: cannot read %s: %s\n", scriptPath.c_str(),
                         WhyUnreadable(scriptPath).c_str());
            return 2;
        }
    }
    if (!dir.empty()) {
        std::error_code failed;
        fs::current_path(dir, failed);
        if (failed) {
            std::fprintf(stderr, "simhost run: cannot enter %s: %s\n", dir.c_str(),
                         failed.message().c_str());
            return 2;
        }
    }
    if (!TextFontReady()) {
        std::fprintf(stderr, "simhost run: the embedded font cannot be read\n");
        return 2;
    }
    Host().events.SetPanelThread();
    GiveHostAircraft();
    Script script(places);
    return script.Run(scriptPath == "-" ? std::cin : file);
}

// ---- The subcommands --------------------------------------------------------

struct Subcommand {
    const char *name;
    const char *summary; // one line of the overview
    void (*help)(std::FILE *out);
    int (*work)(int argc, char **argv); // argv[1] is the subcommand's name
};

const Subcommand subcommands[] = {
    {"run", "run a script of host commands against gauge libraries", run_help, run},
    {"fly", "fly a flight plan with both gauges on the simulated aircraft", FlyHelp, FlyCommand},
#if defined(SIMHOST_SERVE)
    {"serve", "both gauges live in a web page, with a map of the flight", ServeHelp, ServeCommand},
#endif
};

const Subcommand *find_subcommand(const std::string &name)
{
    for (const Subcommand &s : subcommands)
        if (name == s.name)
            return &s;
    return nullptr;
}

void print_version(std::FILE *out) { std::fprintf(out, "simhost (" PRODUCT_NAME ") " PRODUCT_VERSION "\n"); }

void print_usage(std::FILE *out)
{
    std::fprintf(out,
                 "simhost (" PRODUCT_NAME ") " PRODUCT_VERSION
                 ": the stand-in for the simulator's panel system\n"
                 "\n"
                 "usage: simhost SUBCOMMAND [OPTIONS...]\n"
                 "       simhost help [SUBCOMMAND]\n"
                 "       simhost --help | -h | --version\n"
                 "\n"
                 "subcommands:\n");
    for (const Subcommand &s : subcommands)
        std::fprintf(out, "  %-6s %s\n", s.name, s.summary);
    std::fprintf(out, "\nRun 'simhost SUBCOMMAND --help' for a subcommand's options.\n");
}

bool is_help(const std::string &arg) { return arg == "--help" || arg == "-h"; }

int unknown_subcommand(const std::string &name)
{
    std::fprintf(stderr, "simhost: unknown subcommand '%s'\nRun 'simhost --help' for the subcommands.\n",
                 name.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
#if defined(_WIN32)
    // Output lines end in "\n" on every system, so that one expected output
    // serves both builds.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    if (argc < 2) {
        print_usage(stderr);
        return 2;
    }
    std::string first = argv[1];
    if (is_help(first) || first == "help") {
        if (first == "help" && argc > 2) {
            const Subcommand *s = find_subcommand(argv[2]);
            if (s == nullptr)
                return unknown_subcommand(argv[2]);
            s->help(stdout);
            return 0;
        }
        print_usage(stdout);
        return 0;
    }
    if (first == "--version") {
        print_version(stdout);
        return 0;
    }
    if (first.size() > 1 && first[0] == '-') {
        std::fprintf(stderr, "simhost: unknown option '%s'\nRun 'simhost --help' for the usage.\n",
                     first.c_str());
        return 2;
    }
    const Subcommand *s = find_subcommand(first);
    if (s == nullptr)
        return unknown_subcommand(first);
    for (int i = 2; i < argc; ++i)
        if (is_help(argv[i])) {
            s->help(stdout);
            return 0;
        }
    return s->work(argc, argv);
}
