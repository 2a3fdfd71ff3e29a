// The two gauges of a flight on simhost's host, as `simhost fly` and
// `simhost serve` set them up: their libraries found, loaded onto the host
// and unloaded, and the frames flown at rest while they settle. State: the
// host's gauge list.
#pragma once

#include <filesystem>
#include <string>

class Gauge;

// A gauge library by name: in `gauges` alone when it is given; otherwise
// in $SIMHOST_GAUGE_DIR, beside simhost (`programDir`), or where the build
// tree puts it (simhost/../`buildFolder`). Empty when none is there.
std::string FindGaugeLibrary(const std::string &name, const char *buildFolder, const std::string &gauges,
                             const std::filesystem::path &programDir);

// Loads the gauge `name` from the library at `path` onto the host's panel;
// null, with "cannot load PATH: reason" in `error`, when it does not load.
Gauge *LoadHostGauge(const std::string &path, const std::string &name, std::string *error);

// Unloads the host's gauges, the last loaded first.
void UnloadHostGauges();

// One frame with the aircraft at rest: the simulated clock (when it is on)
// moved by a frame, the aircraft's events applied and every gauge run.
void SetupFrame();
