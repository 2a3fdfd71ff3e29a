// Loads a plan file into the shared plan block "fltplanMap%d", reads its
// header values and indexes its waypoint records where they lie in the
// block. Owns FlightPlan (block view, waypoint table, header values, loaded
// path, block name toggle), ActiveWaypointIndex, and the padded copy of a
// last record that the block's end cuts short.
#include "fmc/flightplan.h"

#include <cstring>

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
    int32_t count = 0;
    int64_t first = FirstRecordOffset((const char *)text);
    if (first >= 0) {
        for (uint64_t start = (uint64_t)first; start < size && count < WAYPOINT_RECORDS_HELD;
             start += WAYPOINT_STRIDE) {
            if (start + WAYPOINT_RECORD_LENGTH < size) {
                text[start + WAYPOINT_RECORD_LENGTH] = 0;
                FlightPlan.WaypointTable[count++] = (const char *)text + start;
            } else {
                memset(ShortRecord, 0, sizeof ShortRecord);
                memcpy(ShortRecord, text + start, size - start);
                FlightPlan.WaypointTable[count++] = ShortRecord;
            }
        }
    }
    FlightPlan.LastWaypointIndex = count - 1;
}

void LoadFlightPlan(int32_t line)
{
    release_block(); // the previous plan is gone, whatever the outcome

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
    char name[32];
    TextFormat(name, sizeof name, "fltplanMap%d", (int)FlightPlan.BlockNameToggle);
    if (file.size > 0)
        PlatformOpenSharedBlock(name, file.size, &FlightPlan.blockView);
    if (file.bytes == nullptr || FlightPlan.blockView.bytes == nullptr) {
        release_block();
        PlatformUnmapFile(&file);
        TextCopy(DataList[entry], DATA_ENTRY_SIZE, ">>> OPEN ERROR #2");
        return;
    }

    ActiveWaypointIndex = 1;
    TextCopy(FlightPlan.LoadedPlanPath, sizeof FlightPlan.LoadedPlanPath, path);

    // A block of that name that another instrument still holds keeps its own
    // size; never copy more than it holds.
    unsigned char *text = FlightPlan.blockView.bytes;
    uint32_t size = file.size < FlightPlan.blockView.size ? file.size : FlightPlan.blockView.size;
    memcpy(text, file.bytes, size);
    text[size - 1] = 0;
    FlightPlan.textSize = size;

    ReadHeaderKeys((const char *)text, &FlightPlan.AircraftPerformance);
    index_records(text, size);

    ShowRoutePage(nullptr, MOUSE_PUSH);
    PlatformUnmapFile(&file);
}
