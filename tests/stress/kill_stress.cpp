// Kill and unload under load: the three gauges are loaded into simhost's
// host again and again, the FMC flies a plan with EXEC engaged (both
// sequencer threads stepping) while a partner thread writes the panel's
// "NDPassData" block as another instrument would and the navigation display
// reads it and the FMC's plan block, and at a random moment the gauges are
// killed and unloaded in a random order (sometimes unloaded without a kill
// of their own). After every round, with the partner held
// still, nothing of the round may be left: no thread beyond the partner,
// no file descriptor, no mapping of a named block or a plan file, no block
// name. Memory is the sanitizer's to check at exit.
//
//   kill_stress NAVCOMPUTER.so GUIDANCEPANEL.so NAVDISPLAY.so FIXTURE_DIR ROUNDS [SEED]
//
// FIXTURE_DIR holds the plan (NavData/FlightPlans/KILL.pln); a scratch copy
// becomes the current directory. Ends with status 1 at the first leak.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/platform.h"
#include "simhost/gauge.h"
#include "simhost/host_state.h"

namespace fs = std::filesystem;

static int count_entries(const char *folder)
{
    int n = 0;
    DIR *dir = opendir(folder);
    if (dir == nullptr)
        return -1;
    while (struct dirent *entry = readdir(dir))
        if (entry->d_name[0] != '.')
            ++n;
    closedir(dir);
    return n - (strcmp(folder, "/proc/self/fd") == 0 ? 1 : 0); // the listing's own
}

// Mappings of named blocks and plan files.
static int count_mappings(void)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    int n = 0;
    while (std::getline(maps, line))
        if (line.find("/dev/shm/") != std::string::npos || line.find(".pln") != std::string::npos)
            ++n;
    return n;
}

static int count_block_names(const std::string &prefix)
{
    int n = 0;
    for (const auto &entry : fs::directory_iterator("/dev/shm"))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            ++n;
    return n;
}

// The display instrument: writes a range slot now and then while `run` is
// set; holds still (no block open) while `hold` is set.
static std::atomic<bool> Run{true}, Hold{false}, Holding{false};
static void partner(void)
{
    static const char *const ranges[] = {"Range=010", "Range=040", "Range=320", "Range=640"};
    unsigned n = 0;
    while (Run.load()) {
        if (Hold.load()) {
            Holding.store(true);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            continue;
        }
        Holding.store(false);
        PlatformSharedBlock block;
        if (PlatformAttachSharedBlock("NDPassData", &block)) {
            if (block.size >= 40)
                memcpy(block.bytes + 30, ranges[n++ % 4], 10);
            PlatformCloseSharedBlock(&block);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

static std::unique_ptr<Gauge> load(const char *path, const char *name)
{
    std::string error;
    std::unique_ptr<Gauge> gauge = Gauge::Load(path, name, &error);
    if (gauge == nullptr) {
        fprintf(stderr, "kill_stress: cannot load %s: %s\n", path, error.c_str());
        exit(2);
    }
    return gauge;
}

int main(int argc, char **argv)
{
    if (argc < 6) {
        fprintf(stderr, "usage: kill_stress NAVCOMPUTER GUIDANCEPANEL NAVDISPLAY FIXTURE_DIR ROUNDS [SEED]\n");
        return 2;
    }
    std::string fmcFile = fs::absolute(argv[1]), panelFile = fs::absolute(argv[2]),
                displayFile = fs::absolute(argv[3]);
    const char *fmcPath = fmcFile.c_str(), *panelPath = panelFile.c_str(), *displayPath = displayFile.c_str();
    const char *fixture = argv[4];
    int rounds = atoi(argv[5]);
    unsigned seed = argc > 6 ? (unsigned)atoi(argv[6]) : (unsigned)time(nullptr);
    printf("kill_stress: %d rounds, seed %u\n", rounds, seed);
    fflush(stdout);
    std::mt19937 random(seed);

    char prefix[32];
    snprintf(prefix, sizeof prefix, "%sstress%d_", getenv("GAUGE_SHM_PREFIX") ? getenv("GAUGE_SHM_PREFIX") : "",
             (int)getpid());
    setenv("GAUGE_SHM_PREFIX", prefix, 1);
    setenv("GAUGE_TIME_SCALE", "100", 1);
    char scratch[] = "/tmp/kill_stress.XXXXXX";
    if (mkdtemp(scratch) == nullptr)
        return 2;
    fs::copy(fixture, scratch, fs::copy_options::recursive);
    fs::current_path(scratch);
    Host().events.SetPanelThread();

    // The aircraft 9 NM south of a waypoint at 9000 ft: EXEC starts a heading
    // sequencer and a vertical one at once.
    VariableStore &v = Host().variables;
    v.Set(0x67, 1);
    v.Set(0x7B, 1);
    v.Set(0x3C, 1);
    v.Set(0x74, 250);
    v.Set(0x3D, 250);
    v.Set(0x6D, 5000);
    v.Set(0x49, 1524);
    v.Set(0x51, 100);
    v.Set(0x47, 16669.583);

    // What the process holds before any gauge, the partner started (and with
    // it any thread a sanitizer starts at the first thread of a process):
    // the baseline of every round.
    std::thread instrument(partner);
    Hold.store(true);
    while (!Holding.load())
        std::this_thread::yield();
    int threads = count_entries("/proc/self/task");
    int fds = count_entries("/proc/self/fd");
    int failures = 0;
    size_t events = 0; // key events sent, most by the sequencers
    for (int round = 1; round <= rounds && failures == 0; ++round) {
        Hold.store(false);
        std::unique_ptr<Gauge> fmc = load(fmcPath, "NavComputer");
        std::unique_ptr<Gauge> panel = load(panelPath, "GuidancePanel");
        std::unique_ptr<Gauge> display = load(displayPath, "NavDisplay");
        fmc->Frame();
        fmc->Click(16, 43); // L1: LOAD A FLIGHT PLAN
        fmc->Click(16, 43); // L1: KILL.pln
        fmc->Click(83, 260); // EXEC
        int frames = (int)(random() % 40);
        for (int i = 0; i < frames; ++i) {
            fmc->Frame();
            panel->Frame();
            if (random() % 4 == 0)
                panel->Click(600, 60); // a knob
            // The display draws when its settings change, which the partner
            // sees to: a frame now and then keeps the rounds quick.
            if (random() % 4 == 0)
                display->Frame();
            if (random() % 8 == 0)
                display->Click(random() % 2 ? 10 : 500, 500); // a PLAN centre corner
            if (random() % 3 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        }
        // Kill and unload in a random order; half the time unload alone
        // (which kills first).
        std::unique_ptr<Gauge> *gauges[] = {&fmc, &panel, &display};
        std::shuffle(std::begin(gauges), std::end(gauges), random);
        if (random() % 2) {
            for (std::unique_ptr<Gauge> *g : gauges)
                (*g)->Kill();
            std::shuffle(std::begin(gauges), std::end(gauges), random);
        }
        for (std::unique_ptr<Gauge> *g : gauges)
            g->reset();
        events += Host().events.Drain().size();

        Hold.store(true);
        while (!Holding.load())
            std::this_thread::yield();
        int nowThreads = count_entries("/proc/self/task");
        int nowFds = count_entries("/proc/self/fd");
        int mappings = count_mappings();
        int names = count_block_names(prefix);
        if (nowThreads != threads || nowFds != fds || mappings != 0 || names != 0) {
            fprintf(stderr,
                    "kill_stress: round %d left %d threads (of %d), %d descriptors (of %d), "
                    "%d mappings, %d block names\n",
                    round, nowThreads, threads, nowFds, fds, mappings, names);
            ++failures;
        }
    }
    Run.store(false);
    instrument.join();
    fs::current_path("/");
    fs::remove_all(scratch);
    if (failures == 0)
        printf("kill_stress: nothing left after %d rounds (%zu key events sent)\n", rounds, events);
    return failures == 0 ? 0 : 1;
}
