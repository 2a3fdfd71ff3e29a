// Fuzz target: arbitrary bytes loaded as a plan file through the loader,
// then the ROUTE page, every list page of LEGS, the details view of every
// waypoint number (and of numbers outside the table) over LEGS and
// PROGRESS, the record readers the guidance uses, and the plan selection
// page over the input's lines taken as file names.
#include <cstdint>
#include <cstring>

#include "fmc/flightplan.h"
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "host/bounded_text.h"
#include "tests/fuzz/fuzz_stand_ins.h"

static volatile double Sink;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInstallLines();
    return 0;
}

static void page_through(int32_t pages)
{
    for (int32_t p = 1; p <= pages; ++p) {
        ListPage = p;
        RedrawCounter += 1;
        ScreenUpdateTail();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzFile = data;
    FuzzFileSize = size;
    FuzzBlockKind = size % 4 == 1 ? FUZZ_BLOCK_SMALLER
                    : size % 4 == 2 ? FUZZ_BLOCK_LARGER
                                    : FUZZ_BLOCK_EXACT;

    // Load from row 1 of the plan selection page.
    ClearAllLists();
    ListPage = 1;
    DetailsShown = 0;
    TextCopy(PlanPathList[0], PATH_ENTRY_SIZE, "NavData\\FlightPlans\\FUZZ.pln");
    LoadFlightPlan(0);
    ScreenUpdateTail();
    ShowRoutePage(nullptr, 0);
    ScreenUpdateTail();

    ShowLegsPage(nullptr, 0);
    page_through(44);
    for (int32_t n = -2; n <= WAYPOINT_TABLE_SIZE + 1; ++n) {
        FmcPage = n % 2 == 0 ? PAGE_LEGS : PAGE_PROGRESS;
        ToggleWaypointDetails(n); // open
        ScreenUpdateTail();
        ToggleWaypointDetails(n); // close
        ScreenUpdateTail();
    }

    for (int32_t i = 0; i < WAYPOINT_TABLE_SIZE; ++i) {
        const char *record = WaypointAt(i);
        if (record == nullptr)
            break;
        Sink = WaypointLatitude(record) + WaypointLongitude(record) + WaypointDistance(record) +
               WaypointAltitude(record) + WaypointCourse(record) + WaypointHours(record) +
               WaypointMinutes(record);
    }

    // A row past the lists, and the selection page over the input's lines.
    ListPage = 50;
    LoadFlightPlan(5);
    ListPage = 1;
    OpenPlanSelection();
    page_through(44);
    ReleasePlanBlock();
    return 0;
}
