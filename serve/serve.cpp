// The `simhost serve` command: options, the session on this thread, the
// HTTP server on its own, and the clean end on SIGINT or SIGTERM. State:
// the interrupt flag.
#include "serve/serve.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "flight/command_line.h"
#include "serve/board.h"
#include "serve/http_api.h"
#include "serve/mailbox.h"
#include "serve/request_gate.h"
#include "serve/session.h"
#include "simhost/render.h"
#include "simhost/run_blocks.h"

namespace fs = std::filesystem;

namespace {

std::atomic<bool> interrupted{false};

void on_signal(int) { interrupted.store(true); }

// Reads the options into `o`; false with what is wrong in `error`.
bool parse(int argc, char **argv, ServeOptions *o, std::string *error)
{
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--exec" || arg == "--allow-remote") {
            (arg == "--exec" ? o->exec : o->allowRemote) = true;
            continue;
        }
        const char *v = OptionValue(argc, argv, &i, {"--plan", "--dir", "--listen", "--gauges", "--scale"}, error);
        if (v == nullptr)
            return false;
        char *end = nullptr;
        if (arg == "--plan")
            o->plan = v;
        else if (arg == "--dir")
            o->dir = v;
        else if (arg == "--listen")
            o->listen = v;
        else if (arg == "--gauges")
            o->gauges = v;
        else {
            o->scale = std::strtod(v, &end);
            if (*end != '\0' || !(o->scale >= ServeMinScale && o->scale <= ServeMaxScale)) {
                *error = std::string("--scale takes a number from 0.1 to 1000, not '") + v + "'";
                return false;
            }
        }
    }
    return true;
}

} // namespace

void ServeHelp(std::FILE *out)
{
    ServeOptions d;
    std::fprintf(out,
                 "usage: simhost serve [--plan FILE] [--dir DIR] [--listen HOST:PORT] [--allow-remote]\n"
                 "                     [--scale S] [--gauges DIR] [--exec]\n"
                 "\n"
                 "Serves the gauges live in a web page: the FMC, the navigation display and\n"
                 "the guidance panel as simhost draws them, clickable, a map of the plan with\n"
                 "the aircraft and its track, the vertical profile, a status strip, and\n"
                 "controls (pause, time scale, restart, load or upload a plan, download\n"
                 "events.log and track.csv). The aircraft stands on the plan's departure.\n"
                 "Prints the address, then serves until interrupted.\n"
                 "\n"
                 "  --plan    the plan the aircraft starts on: an FMC plan, or any plan that\n"
                 "            'fmcplan import' reads (default: the first of DIR's plans)\n"
                 "  --dir     the gauges' folder, its plans in NavData/FlightPlans (default: a\n"
                 "            fresh folder holding the plan and the plans beside it, removed at\n"
                 "            the end)\n"
                 "  --listen  the address to serve (default %s; port 0 takes a free one;\n"
                 "            IPv6 in brackets: [::1]:8080)\n"
                 "  --allow-remote  serve on an address other than a loopback one, which opens\n"
                 "            the gauges to the network\n"
                 "  --scale   simulated seconds per wall second (default %g)\n"
                 "  --gauges  the folder of the NavComputer, GuidancePanel and NavDisplay\n"
                 "            libraries (without NavDisplay the page shows the other two)\n"
                 "            (default $SIMHOST_GAUGE_DIR, then beside simhost and in its build tree)\n"
                 "  --exec    at each start, load the plan into the FMC and press EXEC\n"
                 "  -h, --help  this help\n"
                 "\n"
                 "Only the page itself works the gauges: a request that changes the flight\n"
                 "must come from the page's own address with the token the page carries.\n"
                 "\n"
                 "Exit status: 0 after Ctrl-C or SIGTERM (the gauges killed, the FMC's state\n"
                 "file written, the shared blocks released); 2 a usage or setup error (an\n"
                 "address in use among them).\n",
                 d.listen.c_str(), d.scale);
}

int ServeCommand(int argc, char **argv)
{
    ServeOptions options;
    ServeAddress address;
    std::string wrong;
    if (!parse(argc, argv, &options, &wrong))
        return CommandUsageError("serve", wrong);
    if (!ParseServeAddress(options.listen, &address))
        return CommandUsageError("serve", "--listen takes HOST:PORT or [IPv6]:PORT, not '" + options.listen + "'");
    if (!IsLoopbackHost(address.host)) {
        if (!options.allowRemote)
            return CommandUsageError("serve", UrlHost(address.host) +
                                                  " is not a loopback address: give --allow-remote to open the "
                                                  "gauges to the network");
        std::fprintf(stderr, "simhost serve: warning: %s is not a loopback address; anyone who reaches it can "
                             "open the page and work the gauges\n", UrlHost(address.host).c_str());
    }
    std::error_code ignored;
    fs::path programDir = fs::absolute(fs::path(argv[0]), ignored).parent_path();
    if (!options.gauges.empty())
        options.gauges = fs::absolute(options.gauges, ignored).string();

    // Blocks of this server's own, named before any block is; those of
    // runs that died are removed.
    UsePrivateBlockNames("serve");
    ReclaimDeadRunBlocks();
    // Pictures are encoded many times a second while the gauges change.
    UseQuickPngEncoding();
    Board board;
    Mailbox mailbox;
    ServeSession session(board, mailbox);
    std::string why;
    // From here on an interrupt ends the run cleanly, at the latest when
    // the flight would begin.
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    if (!session.Open(options, programDir, &why)) {
        std::fprintf(stderr, "simhost serve: %s\n", why.c_str());
        session.Close();
        return 2;
    }
    session.WaitForFirstPictures(10.0);
    HttpApi api(board, mailbox, session.WorkFolder(), session.PlanFolder());
    int port = api.Bind(address, &why);
    if (port < 0) {
        std::fprintf(stderr, "simhost serve: %s\n", why.c_str());
        session.Close();
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN); // a client that goes away is the server's to notice, not a fatal signal
    std::thread server([&api] { api.Listen(); });
    std::printf("simhost serve: http://%s:%d/ (the gauges' folder: %s; Ctrl-C ends)\n",
                UrlHost(address.host).c_str(), port, session.WorkFolder().string().c_str());
    std::fflush(stdout);

    session.Run(interrupted);

    api.Stop();
    server.join();
    session.Close();
    std::printf("simhost serve: stopped\n");
    std::fflush(stdout);
    return 0;
}
