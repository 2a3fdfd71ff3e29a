// Loads a plan file into a shared plan block "fltplanMap%d" of its own,
// reads its header values and indexes its waypoint records where they lie
// in the block. Owns FlightPlan (block view, waypoint table, header values, loaded
// path, block name toggle), ActiveWaypointIndex, and the padded copy of a
// last record that the block's end cuts short.
#include "fmc/flightplan.h"

#include <cstring>

#include "fmc/guidance.h"
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "host/bounded_text.h"

FlightPlanRecord FlightPlan = {};
int32_t ActiveWaypointIndex = 1;

// The last record when the block ends inside it: its bytes followed by zeros,
// so that its missing columns read as empty instead of past the block.
static char ShortRecord[WAYPOINT_RECORD_LENGTH + 1];

static const char FileOpenFault[] = "- EXCEPTION   IN    FILE OPEN -";

bool PlanTextIntact(void)
{
    const PlatformSharedBlock &block = FlightPlan.blockView;
    if (block.bytes == nullptr)
        return true;
    return FlightPlan.textSize > 0 && FlightPlan.textSize <= block.size &&
           block.bytes[FlightPlan.textSize - 1] == 0;
}

const char *WaypointAt(int32_t i)
{
    if (i < 0 || i >= WAYPOINT_TABLE_SIZE || !PlanTextIntact())
        return nullptr;
    return FlightPlan.WaypointTable[i];
}

const char *PlanText(void)
{
    if (FlightPlan.blockView.bytes == nullptr || !PlanTextIntact())
        return nullptr;
    return (const char *)FlightPlan.blockView.bytes;
}

// Drops the current block; the table's entries point into it, so they go too.
static void release_block(void)
{
    memset(FlightPlan.WaypointTable, 0, sizeof FlightPlan.WaypointTable);
    PlatformCloseSharedBlock(&FlightPlan.blockView);
    FlightPlan.textSize = 0;
}

void ReleasePlanBlock(void) { release_block(); }

// Fills the table with the records of the "[WAYPOINTS]" section, 105 bytes
// apart, and zeroes each record's CR. Records past the table's 255 are left
// as they are in the block and not indexed.
static void index_records(unsigned char *text, uint32_t size)
{
    uint32_t offsets[WAYPOINT_RECORDS_HELD];
    uint32_t count = WaypointRecordOffsets((const char *)text, size, offsets, WAYPOINT_RECORDS_HELD);
    if (count > WAYPOINT_RECORDS_HELD)
        count = WAYPOINT_RECORDS_HELD;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t start = offsets[i];
        if ((uint64_t)start + WAYPOINT_RECORD_LENGTH < size) {
            text[start + WAYPOINT_RECORD_LENGTH] = 0;
            FlightPlan.WaypointTable[i] = (const char *)text + start;
        } else {
            memset(ShortRecord, 0, sizeof ShortRecord);
            memcpy(ShortRecord, text + start, size - start);
            FlightPlan.WaypointTable[i] = ShortRecord;
        }
    }
    FlightPlan.LastWaypointIndex = (int32_t)count - 1;
}

// Tries to create the new plan's block under `name`. When the name is that
// of this FMC's own current block, the old plan makes way for the new one
// first: its name is needed, and the new plan's file is already open. (Only
// if the name were then taken by another program in that instant, and every
// other name too, would the load fail with no plan left.)
static bool create_named(const char *name, uint32_t size, PlatformSharedBlock *block)
{
    if (FlightPlan.blockView.bytes != nullptr && strcmp(FlightPlan.blockView.name, name) == 0)
        release_block();
    return PlatformCreateSharedBlock(name, size, block);
}

// Creates the new plan's block under a name no other instrument holds: the
// toggle's digit, or when another FMC holds that name, the next free one of
// "fltplanMap2" to "fltplanMap9". A block is only ever written by the FMC
// that made it.
static bool create_plan_block(uint32_t size, PlatformSharedBlock *block)
{
    char name[32];
    TextFormat(name, sizeof name, "fltplanMap%d", (int)FlightPlan.BlockNameToggle);
    if (create_named(name, size, block))
        return true;
    for (int digit = 2; digit <= 9; ++digit) {
        TextFormat(name, sizeof name, "fltplanMap%d", digit);
        if (create_named(name, size, block))
            return true;
    }
    return false;
}

void LoadFlightPlan(int32_t line)
{
    // Until the new plan is in its block the loaded plan stays, and is
    // still flown: a failed load leaves it as it was.
    int64_t entry = ((int64_t)ListPage - 1) * 6 + line;
    if (entry < 0 || entry >= FMC_LIST_ENTRIES) {
        // No row of the lists to read a path from or to report on.
        ShowFault(FileOpenFault);
        return;
    }
    char path[PATH_ENTRY_SIZE];
    TextCopy(path, sizeof path, PlanPathList[entry]);

    PlatformFileView file;
    if (path[0] == '\0' || !PlatformMapFile(path, &file)) {
        TextCopy(DataList[entry], DATA_ENTRY_SIZE, ">>> OPEN ERROR #1");
        return;
    }

    FlightPlan.BlockNameToggle = FlightPlan.BlockNameToggle != 0 ? 0 : 1;
    PlatformSharedBlock block = {};
    uint64_t textSize = file.bytes != nullptr ? PlanTextSize(file.bytes, file.size) : 0;
    if (textSize == 0 || textSize > 0x7FFFFFFF || !create_plan_block((uint32_t)textSize, &block)) {
        PlatformUnmapFile(&file);
        TextCopy(DataList[entry], DATA_ENTRY_SIZE, ">>> OPEN ERROR #2");
        return;
    }

    // The new plan has its block: the old one goes now (unless it already
    // made way for the new one under its own name).
    release_block();
    FlightPlan.blockView = block;
    ActiveWaypointIndex = 1;
    ForgetTrackedDistance(); // the first waypoint is measured afresh
    TextCopy(FlightPlan.LoadedPlanPath, sizeof FlightPlan.LoadedPlanPath, path);

    // Never copy more than the block holds.
    unsigned char *text = FlightPlan.blockView.bytes;
    uint32_t size = textSize < FlightPlan.blockView.size ? (uint32_t)textSize
                                                         : FlightPlan.blockView.size;
    if (textSize == file.size)
        memcpy(text, file.bytes, size); // CR LF lines: byte for byte
    else
        CopyPlanText(file.bytes, file.size, text, size);
    text[size - 1] = 0;
    FlightPlan.textSize = size;

    ReadHeaderKeys((const char *)text, &FlightPlan.AircraftPerformance);
    index_records(text, size);

    ShowRoutePage(nullptr, MOUSE_PUSH);
    PlatformUnmapFile(&file);
}
