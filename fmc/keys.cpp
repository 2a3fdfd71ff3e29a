// The FMC's keys other than MENU and the page keys that other files own:
// the line-select keys L1 to L6 with their action table, the right-hand keys
// R1 to R6, and PREV PAGE / NEXT PAGE. Owns FmcPage, the page state.
//
// Every handler has the same frame: the click first, whatever the page; then
// the key's action for the current page; then the RedrawCounter increment
// that makes the next update repage and the host re-render the lines.
#include <cstdint>

#include "fmc/flightplan.h"
#include "fmc/guidance.h"
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "fmc/variables.h"
#include "sound/sound_player.h"

int32_t FmcPage = PAGE_MENU;

#define LINE_KEY_COUNT 6
#define PAGE_COUNT 7

// What a line key does on a page.
enum LineKeyAction : uint8_t {
    LINE_NONE,             // click and counter only
    LINE_PLAN_SELECTION,   // open LOAD A FLIGHT PLAN
    LINE_PERFORMANCE,      // open AIRCRAFT PERFORMANCE
    LINE_POSITION,         // open POSITION REF
    LINE_DETAILS_LIST_ROW, // details of (ListPage - 1) * 6 + offset
    LINE_DETAILS_ACTIVE,   // details of ActiveWaypointIndex + offset
    LINE_DETAILS_LAST,     // details of LastWaypointIndex + offset
    LINE_LOAD_ROW          // load the plan of row `offset` (0 to 5)
};

struct LineKeyEntry {
    uint8_t action;
    int8_t offset;
};

// By FmcPage, then by key L1 to L6. ROUTE, AIRCRAFT PERFORMANCE and POSITION
// REF give their line keys no action. On PROGRESS, L2 to L5 name the LAST,
// TO, NEXT and DEST rows; L6 asks for one past the destination, which the
// details view shows as a number without a waypoint.
static const LineKeyEntry LineKeyTable[PAGE_COUNT][LINE_KEY_COUNT] = {
    /* MENU */ {{LINE_PLAN_SELECTION, 0}, {LINE_PERFORMANCE, 0}, {LINE_POSITION, 0},
                {LINE_NONE, 0}, {LINE_NONE, 0}, {LINE_NONE, 0}},
    /* ROUTE */ {{LINE_NONE, 0}, {LINE_NONE, 0}, {LINE_NONE, 0},
                 {LINE_NONE, 0}, {LINE_NONE, 0}, {LINE_NONE, 0}},
    /* LEGS */ {{LINE_DETAILS_LIST_ROW, 1}, {LINE_DETAILS_LIST_ROW, 2}, {LINE_DETAILS_LIST_ROW, 3},
                {LINE_DETAILS_LIST_ROW, 4}, {LINE_DETAILS_LIST_ROW, 5}, {LINE_DETAILS_LIST_ROW, 6}},
    /* PROGRESS */ {{LINE_NONE, 0}, {LINE_DETAILS_ACTIVE, -1}, {LINE_DETAILS_ACTIVE, 0},
                    {LINE_DETAILS_ACTIVE, 1}, {LINE_DETAILS_LAST, 0}, {LINE_DETAILS_LAST, 1}},
    /* LOAD A FLIGHT PLAN */ {{LINE_LOAD_ROW, 0}, {LINE_LOAD_ROW, 1}, {LINE_LOAD_ROW, 2},
                              {LINE_LOAD_ROW, 3}, {LINE_LOAD_ROW, 4}, {LINE_LOAD_ROW, 5}},
    /* AIRCRAFT PERFORMANCE */ {{LINE_NONE, 0}, {LINE_NONE, 0}, {LINE_NONE, 0},
                                {LINE_NONE, 0}, {LINE_NONE, 0}, {LINE_NONE, 0}},
    /* POSITION REF */ {{LINE_NONE, 0}, {LINE_NONE, 0}, {LINE_NONE, 0},
                        {LINE_NONE, 0}, {LINE_NONE, 0}, {LINE_NONE, 0}},
};

// A waypoint number computed from a page number or index, held to the int32
// range: ListPage may stand far past the list until the next paging lowers
// it, and a number outside the table is simply one without a waypoint.
static int32_t WaypointNumber(int64_t n)
{
    if (n > INT32_MAX)
        return INT32_MAX;
    if (n < INT32_MIN)
        return INT32_MIN;
    return (int32_t)n;
}

static void RunLineKey(int key)
{
    if (FmcPage < 0 || FmcPage >= PAGE_COUNT)
        return; // a page value without line-key actions
    const LineKeyEntry *entry = &LineKeyTable[FmcPage][key];
    switch (entry->action) {
    case LINE_PLAN_SELECTION:
        OpenPlanSelection();
        break;
    case LINE_PERFORMANCE:
        OpenPerformancePage();
        break;
    case LINE_POSITION:
        OpenPositionPage();
        break;
    case LINE_DETAILS_LIST_ROW:
        ToggleWaypointDetails(WaypointNumber(((int64_t)ListPage - 1) * 6 + entry->offset));
        break;
    case LINE_DETAILS_ACTIVE:
        ToggleWaypointDetails(WaypointNumber((int64_t)ActiveWaypointIndex + entry->offset));
        break;
    case LINE_DETAILS_LAST:
        ToggleWaypointDetails(WaypointNumber((int64_t)FlightPlan.LastWaypointIndex + entry->offset));
        break;
    case LINE_LOAD_ROW:
        LoadFlightPlan(entry->offset);
        break;
    default:
        break;
    }
}

static int LineKey(int key)
{
    PlayClick(FMC_CLICK_SOUND);
    RunLineKey(key);
    RedrawCounter += 1;
    return 0;
}

int GAUGE_CALL LineKey1(void *, uint32_t) { return LineKey(0); }
int GAUGE_CALL LineKey2(void *, uint32_t) { return LineKey(1); }
int GAUGE_CALL LineKey3(void *, uint32_t) { return LineKey(2); }
int GAUGE_CALL LineKey4(void *, uint32_t) { return LineKey(3); }
int GAUGE_CALL LineKey5(void *, uint32_t) { return LineKey(4); }
int GAUGE_CALL LineKey6(void *, uint32_t) { return LineKey(5); }

// R1, R2, R5 and R6.
int GAUGE_CALL ClickOnlyKey(void *, uint32_t)
{
    PlayClick(FMC_CLICK_SOUND);
    RedrawCounter += 1;
    return 0;
}

// A new TO waypoint: clearing the position memory makes the next update's
// navigation pass run and recompute the progress figures; the distance to
// the new TO waypoint is measured afresh, so that the pass does not take it
// for one that grew and sequence straight past the pilot's choice.
static void ForgetPositionMemory(void)
{
    Var(VAR_LATITUDE)->previous = 0.0;
    Var(VAR_LONGITUDE)->previous = 0.0;
    ForgetTrackedDistance();
}

// R3: on PROGRESS, the TO waypoint steps back, not below waypoint 1.
int GAUGE_CALL PreviousWaypointKey(void *, uint32_t)
{
    PlayClick(FMC_CLICK_SOUND);
    if (FmcPage == PAGE_PROGRESS && ActiveWaypointIndex > 1) {
        ActiveWaypointIndex -= 1;
        ForgetPositionMemory();
    }
    RedrawCounter += 1;
    return 0;
}

// R4: on PROGRESS, the TO waypoint steps on, not past the destination.
int GAUGE_CALL NextWaypointKey(void *, uint32_t)
{
    PlayClick(FMC_CLICK_SOUND);
    if (FmcPage == PAGE_PROGRESS && ActiveWaypointIndex < FlightPlan.LastWaypointIndex) {
        ActiveWaypointIndex += 1;
        ForgetPositionMemory();
    }
    RedrawCounter += 1;
    return 0;
}

// PREV PAGE and NEXT PAGE do nothing but click while the details view is
// shown; its lines are not the list's.
int GAUGE_CALL PreviousPageKey(void *, uint32_t)
{
    PlayClick(FMC_CLICK_SOUND);
    if (DetailsShown)
        return 0;
    if (ListPage > 1)
        ListPage -= 1;
    RedrawCounter += 1;
    return 0;
}

// No upper bound here: the next paging lowers ListPage to the list's page
// count. It only stops short of the int32 limit.
int GAUGE_CALL NextPageKey(void *, uint32_t)
{
    PlayClick(FMC_CLICK_SOUND);
    if (DetailsShown)
        return 0;
    if (ListPage < INT32_MAX)
        ListPage += 1;
    RedrawCounter += 1;
    return 0;
}
