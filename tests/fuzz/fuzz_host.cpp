// The fuzz targets' host: simhost's own host (its services, elements, mouse
// and event log) over a scratch folder. Owns the folder's name and the
// extra handles that keep the gauge libraries mapped.
#include "tests/fuzz/fuzz_host.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "simhost/gauge.h"
#include "simhost/host_state.h"

namespace fs = std::filesystem;

static std::string Folder;

static std::string library_path(const char *name)
{
    return std::string(FUZZ_GAUGE_DIR) + "/" + name + ".so";
}

void FuzzHostStart(void)
{
    if (!Folder.empty())
        return;
    // The sequencers step a thousand times faster, so that an input that
    // starts them ends soon after.
    setenv("GAUGE_TIME_SCALE", "1000", 1);
    // Block names of this run's own, whatever else runs on the machine.
    char prefix[32];
    const char *outer = getenv("GAUGE_SHM_PREFIX");
    snprintf(prefix, sizeof prefix, "%.16sfuzz%d_", outer != nullptr ? outer : "", (int)getpid());
    setenv("GAUGE_SHM_PREFIX", prefix, 1);
    char pattern[] = "/tmp/gauge_fuzz.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        perror("mkdtemp");
        abort();
    }
    Folder = pattern;
    fs::create_directories(Folder + "/NavData/FlightPlans");
    fs::current_path(Folder);
    Host().events.SetPanelThread();
    for (const char *name : {"NavComputer", "GuidancePanel", "NavDisplay"}) {
        if (dlopen(library_path(name).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) == nullptr) {
            fprintf(stderr, "cannot keep %s mapped: %s\n", name, dlerror());
            abort();
        }
    }
}

const std::string &FuzzFolder(void) { return Folder; }

std::unique_ptr<Gauge> FuzzLoadGauge(const char *name)
{
    std::string error;
    std::unique_ptr<Gauge> gauge = Gauge::Load(library_path(name), name, &error);
    if (gauge == nullptr) {
        fprintf(stderr, "cannot load %s: %s\n", name, error.c_str());
        abort();
    }
    return gauge;
}

void FuzzWriteFile(const char *path, const uint8_t *bytes, size_t size)
{
    fs::path file = fs::path(Folder) / path;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write((const char *)bytes, (std::streamsize)size);
}

void FuzzDropEvents(void) { Host().events.Drain(); }
