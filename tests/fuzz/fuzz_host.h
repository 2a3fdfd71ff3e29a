// What the fuzz targets that drive a real gauge library share: simhost's
// host as a library, a scratch folder that is the gauges' current
// directory, the gauge libraries kept mapped for the whole run (so that
// unloading one per input does not pull the fuzzer's counters away), and a
// reader that takes numbers out of the fuzz input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class Gauge;

// Once per run: makes the scratch folder (with NavData/FlightPlans) and
// enters it, sets the sequencers' time scale, makes this thread the panel
// thread and keeps the gauge libraries mapped.
void FuzzHostStart(void);
// The scratch folder (the gauges' current directory).
const std::string &FuzzFolder(void);
// Loads a gauge by name as a panel window opens it; a library that cannot
// be loaded ends the run.
std::unique_ptr<Gauge> FuzzLoadGauge(const char *name);
// Writes `size` bytes into the scratch folder's file `path` (folders made).
void FuzzWriteFile(const char *path, const uint8_t *bytes, size_t size);
// Drops the key events the gauges sent.
void FuzzDropEvents(void);

// Reads the fuzz input front to back; past its end every read gives 0.
struct FuzzReader {
    const uint8_t *bytes;
    size_t size;
    size_t at = 0;
    bool empty() const { return at >= size; }
    uint8_t Byte() { return at < size ? bytes[at++] : 0; }
    uint16_t Word() { return (uint16_t)(Byte() | Byte() << 8); }
    // A value from `low` to `high`, in 65536 steps.
    double Range(double low, double high) { return low + (high - low) * Word() / 65535.0; }
};
