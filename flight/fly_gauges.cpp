// The two gauges of a flight on simhost's host. State: the host's gauge
// list.
#include "flight/fly_gauges.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "flight/fly_flight.h"
#include "simhost/gauge.h"
#include "simhost/host_state.h"
#include "simhost/module_loader.h"
#include "simhost/simulated_clock.h"

namespace fs = std::filesystem;

std::string FindGaugeLibrary(const std::string &name, const char *buildFolder, const std::string &gauges,
                             const fs::path &programDir)
{
    std::string file = name + LibrarySuffix();
    std::vector<fs::path> candidates;
    // A folder given is the only place looked in: libraries found
    // elsewhere would fly gauges the caller did not ask for.
    if (!gauges.empty()) {
        candidates.push_back(fs::path(gauges) / file);
    } else {
        if (const char *dir = std::getenv("SIMHOST_GAUGE_DIR"))
            candidates.push_back(fs::path(dir) / file);
        candidates.push_back(programDir / file);
        candidates.push_back(programDir / ".." / buildFolder / file);
    }
    for (const fs::path &c : candidates) {
        std::error_code ignored;
        if (fs::is_regular_file(c, ignored))
            return fs::absolute(c, ignored).lexically_normal().string();
    }
    return std::string();
}

Gauge *LoadHostGauge(const std::string &path, const std::string &name, std::string *error)
{
    std::string why;
    std::unique_ptr<Gauge> gauge = Gauge::Load(path, name, &why);
    if (!gauge) {
        *error = "cannot load " + path + ": " + why;
        return nullptr;
    }
    gauge->path = path;
    Host().gauges.push_back(std::move(gauge));
    return Host().gauges.back().get();
}

void UnloadHostGauges()
{
    auto &gauges = Host().gauges;
    while (!gauges.empty()) {
        gauges.back()->Unload();
        gauges.pop_back();
    }
}

void SetupFrame()
{
    if (SimulatedClockOn())
        AdvanceSimulatedClock(SimulatedClockNow() + ScriptFrameSeconds * 1000.0);
    RunHostFrame(ScriptFrameSeconds, 0.0, nullptr);
}
