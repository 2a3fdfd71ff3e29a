// Fuzz target: the FMC's state file. The input is written as Gauges/fp.tmp
// beside two plans; the FMC is installed (which restores the plan, the
// page, the list page and EXEC from it), runs its first frames, gets one
// click on each side and the paging keys, and is killed (which writes the
// file again) and unloaded. Every input starts from the plans alone.
#include <cstring>

#include "simhost/gauge.h"
#include "simhost/host_state.h"
#include "tests/fuzz/fuzz_host.h"

static const char Plan[] =
    "AIRCRAFT=A320\r\nCRUISE_SPEED=250\r\nCRUISE_ALTITUDE=35000\r\nCLIMB_SPEED=250\r\n"
    "DESCENT_SPEED=250\r\n[WAYPOINTS]\r\n"
    "APT  START  START                     000.00  N00 00 00.00  E000 00 00.00   5000  000  "
    "0.0     00:00   \r\n"
    "WPT  ALPHA  ALPHA                     000.00  N00 10 00.00  E000 00 00.00   9000  000  "
    "10.0    00:02   \r\n"
    "APT  DEST   DEST                      000.00  N00 20 00.00  E000 00 00.00   5000  000  "
    "20.0    00:04   \r\n";

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzHostStart();
    FuzzWriteFile("NavData/FlightPlans/P.pln", (const uint8_t *)Plan, sizeof Plan - 1);
    FuzzWriteFile("NavData/FlightPlans/EMPTY.pln", nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWriteFile("Gauges/fp.tmp", data, size);
    // The autopilot as the restore of EXEC finds it: from the input's last byte.
    uint8_t last = size > 0 ? data[size - 1] : 0;
    Host().variables.Set(0x67, last & 1);
    Host().variables.Set(0x7B, last >> 1 & 1);

    std::unique_ptr<Gauge> fmc = FuzzLoadGauge("NavComputer");
    for (int i = 0; i < 3; ++i)
        fmc->Frame();
    fmc->Click(16, 73);   // L2
    fmc->Click(260, 133); // R4
    fmc->Click(190, 230); // NEXT PAGE
    fmc->Click(150, 230); // PREV PAGE
    fmc->Frame();
    fmc.reset(); // kill (the file is written again) and unload
    FuzzDropEvents();
    return 0;
}
