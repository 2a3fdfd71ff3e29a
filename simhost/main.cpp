// simhost's command line: `simhost run [--dir DIR] SCRIPT|-` runs a script
// with DIR as the gauges' current directory; `simhost fly` is the demo
// flight (fly.h). State: none beyond the run.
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
#include "simhost/host_state.h"
#include "simhost/script.h"
#include "simhost/text_font.h"

namespace fs = std::filesystem;

static int usage()
{
    std::fprintf(stderr, "usage: simhost run [--dir DIR] SCRIPT|-\n"
                         "       simhost fly [--plan FILE.pln] [--scale S] [--out DIR] [--gauges DIR]\n");
    return 2;
}

static int run(int argc, char **argv)
{
    std::string dir, scriptPath;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc)
            dir = argv[++i];
        else if (scriptPath.empty())
            scriptPath = argv[i];
        else
            return usage();
    }
    if (scriptPath.empty())
        return usage();

    ScriptPlaces places;
    places.startDir = fs::current_path();
    if (const char *gaugeDir = std::getenv("SIMHOST_GAUGE_DIR"))
        places.gaugeDir = gaugeDir;

    // The script is opened where simhost was started, before it moves into DIR.
    std::ifstream file;
    if (scriptPath != "-") {
        file.open(scriptPath, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "simhost: cannot read %s\n", scriptPath.c_str());
            return 2;
        }
    }
    if (!dir.empty()) {
        std::error_code failed;
        fs::current_path(dir, failed);
        if (failed) {
            std::fprintf(stderr, "simhost: cannot enter %s\n", dir.c_str());
            return 2;
        }
    }
    if (!TextFontReady()) {
        std::fprintf(stderr, "simhost: the embedded font cannot be read\n");
        return 2;
    }
    Host().events.SetPanelThread();
    GiveHostAircraft();
    Script script(places);
    return script.Run(scriptPath == "-" ? std::cin : file);
}

int main(int argc, char **argv)
{
#if defined(_WIN32)
    // Output lines end in "\n" on every system, so that one expected output
    // serves both builds.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    if (argc >= 2 && std::strcmp(argv[1], "run") == 0)
        return run(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "fly") == 0)
        return FlyCommand(argc, argv);
    return usage();
}
