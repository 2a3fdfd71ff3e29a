// The FMC's one loaded flight plan: the shared plan block it lives in, the
// table of waypoint records read in place, and the header's performance
// values. The readers of the plan file's fields are in planfile/plan_format.h.
#pragma once

#include <cstdint>

#include "planfile/plan_format.h"
#include "platform/platform.h"

#define WAYPOINT_TABLE_SIZE 256
#define WAYPOINT_RECORDS_HELD 255 // the table ends at its first empty entry
#define LOADED_PATH_SIZE 260

struct FlightPlanRecord {
    PlatformSharedBlock blockView;              // the loaded plan's text, or none
    const char *WaypointTable[WAYPOINT_TABLE_SIZE]; // records in the block; null ends
    int32_t LastWaypointIndex;                  // number of records minus one
    char LoadedPlanPath[LOADED_PATH_SIZE];
    int32_t BlockNameToggle;
    AircraftPerformanceRecord AircraftPerformance;
    uint32_t textSize; // bytes of the plan in the block (the file's size, or
                       // less when an existing block of that name is smaller)
};

extern FlightPlanRecord FlightPlan;
extern int32_t ActiveWaypointIndex; // the TO waypoint; 1 after each load

// The record at index i, or null when i is outside the table or its entry is
// empty. Every reader handed an index goes through this. A record it returns
// has its 103 columns and a terminating zero readable: a last record cut
// short by the end of the block is handed out as a zero-padded copy.
const char *WaypointAt(int32_t i);

// True when no plan is loaded, or when the loaded plan's text still ends
// with its zero inside the block. Other instruments may write the block; a
// text whose end they overwrote is not read at all (WaypointAt and PlanText
// then give nothing), so that no reader runs past the block.
bool PlanTextIntact(void);
// The loaded plan's zero-terminated text, or null when there is none.
const char *PlanText(void);

// Loads the plan whose path is PlanPathList entry (ListPage - 1) * 6 + line,
// publishes it as "fltplanMap%d" (the toggle's digit, or the next of 2 to 9
// that no other instrument holds) and opens ROUTE; on failure writes
// ">>> OPEN ERROR #1" (no such file) or ">>> OPEN ERROR #2" (empty file, no
// mapping or no free block name) over the pressed row and keeps the plan
// that was loaded. A row outside the lists shows the file-open fault on the
// bottom line.
void LoadFlightPlan(int32_t line);
// Releases the plan block view and empties the table (kill).
void ReleasePlanBlock(void);
