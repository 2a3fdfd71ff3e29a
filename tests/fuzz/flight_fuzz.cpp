// Fuzz target: a plan file loaded through the FMC's own keys (MENU, LOAD A
// FLIGHT PLAN, its row), then a flight over it. The input is the plan's
// bytes, then (after a line "#STEPS") the flight: each step sets part of the
// aircraft's state (a base position anywhere, a position within two
// degrees of it, the two headings, altitude and speeds, the clock, the
// autopilot switches, the selections), presses one of the nineteen keys,
// runs frames (the update cycle with its navigation passes, PROGRESS and
// the guidance with its sequencer threads) or lets the sequencers step.
// Kill and unload end every input.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "simhost/gauge.h"
#include "simhost/host_state.h"
#include "tests/fuzz/fuzz_host.h"

static const char StepsMark[] = "\n#STEPS\n";
#define MAX_STEPS 300

static const int32_t Keys[19][2] = {
    {16, 43},  {16, 73},  {16, 103},  {16, 133},  {16, 163},  {16, 193},  // L1-L6
    {260, 43}, {260, 73}, {260, 103}, {260, 133}, {260, 163}, {260, 193}, // R1-R6
    {40, 230}, {80, 230}, {115, 230}, {150, 230}, {190, 230},            // MENU RTE LEGS PREV NEXT
    {40, 260}, {83, 260}};                                                // PROG EXEC

// Degrees as the simulator's position variables hold them.
static double latitude_units(double degrees) { return degrees / 8.998425275576774e-06; }
static double longitude_units(double degrees)
{
    return (degrees < 0 ? degrees + 360.0 : degrees) / 1.2789770768341244e-12;
}

static void set(uint32_t token, double value) { Host().variables.Set(token, value); }

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzHostStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t *mark =
        (const uint8_t *)memmem(data, size, StepsMark, sizeof StepsMark - 1);
    size_t planSize = mark != nullptr ? (size_t)(mark - data) : size;
    FuzzReader steps{data + planSize, size - planSize};
    if (mark != nullptr)
        steps.at = sizeof StepsMark - 1;

    std::filesystem::remove_all(FuzzFolder() + "/Gauges"); // no state to restore or save
    FuzzWriteFile("NavData/FlightPlans/FUZZ.pln", data, planSize);
    set(0x14F, steps.Byte() % 4); // the units setting, read at install

    std::unique_ptr<Gauge> fmc = FuzzLoadGauge("NavComputer");
    fmc->Frame();
    fmc->Click(40, 230); // MENU
    fmc->Click(16, 43);  // LOAD A FLIGHT PLAN
    fmc->Click(16, 43);  // FUZZ.pln
    fmc->Frame();

    double baseLat = 0, baseLon = 0;
    for (int n = 0; n < MAX_STEPS && !steps.empty(); ++n) {
        switch (steps.Byte() % 10) {
        case 0:
            baseLat = steps.Range(-90, 90);
            baseLon = steps.Range(-180, 180);
            set(0x47, latitude_units(baseLat));
            set(0x48, longitude_units(baseLon));
            break;
        case 1: {
            double lat = baseLat + steps.Range(-2, 2);
            double lon = baseLon + steps.Range(-2, 2);
            set(0x47, latitude_units(lat < -90 ? -90 : lat > 90 ? 90 : lat));
            set(0x48, longitude_units(lon < -180 ? lon + 360 : lon >= 180 ? lon - 360 : lon));
            break;
        }
        case 2: {
            double heading = steps.Range(-360, 720);
            set(0x56, heading);
            set(0x51, heading + steps.Range(-30, 30));
            break;
        }
        case 3:
            set(0x49, steps.Range(-500, 15000));
            set(0x3D, steps.Range(0, 600));
            set(0x157, steps.Range(0, 200));
            set(0x158, steps.Range(0, 360));
            break;
        case 4:
            set(0x03, steps.Byte() % 26);
            set(0x04, steps.Byte() % 62);
            break;
        case 5: {
            uint8_t bits = steps.Byte();
            set(0x67, bits & 1);
            set(0x7B, bits >> 1 & 1);
            set(0x3C, bits >> 2 & 1);
            set(0x43, bits >> 3 & 1);
            set(0x73, bits >> 4 & 1);
            break;
        }
        case 6:
            set(0x6B, steps.Range(-360, 720));
            set(0x6D, steps.Range(-1000, 50000));
            set(0x78, steps.Range(-8000, 8000));
            set(0x74, steps.Range(0, 500));
            break;
        case 7: {
            const int32_t *key = Keys[steps.Byte() % 19];
            fmc->Click(key[0], key[1]);
            break;
        }
        case 8:
            for (int frames = steps.Byte() % 8 + 1; frames > 0; --frames)
                fmc->Frame();
            break;
        case 9:
            std::this_thread::sleep_for(std::chrono::microseconds(200 * (steps.Byte() % 8)));
            break;
        }
    }
    fmc->Frame();
    fmc.reset(); // kill and unload
    FuzzDropEvents();
    return 0;
}
