// The FMC's state file "Gauges\fp.tmp": the loaded plan's path, the page,
// the list page and EXEC, written at kill and read back at install, where
// the plan is reloaded, EXEC re-engaged and the page reopened as a click
// would. Owns no state of its own.
#include <cstring>

#include "fmc/flightplan.h"
#include "fmc/guidance.h"
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "host/bounded_text.h"

static const char StateFilePath[] = "Gauges\\fp.tmp";

#define STATE_FILE_CAPACITY 2048
#define STATE_LINES 4
#define STATE_LINE_SIZE PATH_ENTRY_SIZE
// The largest list page the lists can hold: 256 entries, six a page.
#define LARGEST_LIST_PAGE ((FMC_LIST_ENTRIES + 5) / 6)

// Splits the file into its first four lines (CR LF or bare LF); a missing
// line reads as empty, and each is cut to the line buffer.
static void SplitLines(const char *text, char lines[STATE_LINES][STATE_LINE_SIZE])
{
    const char *p = text;
    for (int i = 0; i < STATE_LINES; ++i) {
        lines[i][0] = '\0';
        if (*p == '\0')
            continue;
        const char *end = strchr(p, '\n');
        size_t length = end != nullptr ? (size_t)(end - p) : strlen(p);
        size_t kept = length;
        if (kept > 0 && p[kept - 1] == '\r')
            --kept;
        TextCopyN(lines[i], STATE_LINE_SIZE, p, kept);
        p += length;
        if (*p == '\n')
            ++p;
    }
}

// The state file could not be read at install (missing, or the read
// failed). Until a plan is loaded, kill then has nothing of its own to
// save and leaves the file as it is, so that a read that failed once does
// not cost the saved plan at the next kill.
static bool StateUnread = false;

void RestoreState(void)
{
    static char text[STATE_FILE_CAPACITY];
    StateUnread = PlatformReadTextFile(StateFilePath, text, sizeof text) < 0;
    if (StateUnread)
        return; // no file: the MENU page stays
    char lines[STATE_LINES][STATE_LINE_SIZE];
    SplitLines(text, lines);

    if (lines[0][0] != '\0') {
        // The load reads entry (ListPage - 1) * 6 of the path list. ListPage
        // is 1 at the first install only; after a kill and a new install in
        // the same process it still holds the page saved then, and the path
        // would be looked for in an empty entry. The saved value replaces it
        // just below.
        ListPage = 1;
        TextCopy(PlanPathList[0], PATH_ENTRY_SIZE, lines[0]);
        LoadFlightPlan(0);
    }
    // The page on the screen now: ROUTE after a reloaded plan, else the MENU
    // that install opened, whose first row a failed load has replaced with
    // its error text.
    const int32_t shownPage = FmcPage;
    // A saved LOAD A FLIGHT PLAN, AIRCRAFT PERFORMANCE or POSITION REF page
    // is not reopened (its list or figures are not saved): the page stays
    // the one on the screen, ROUTE after a reloaded plan, else MENU, so that
    // the keys act on what the pilot sees.
    int32_t page = LeadingInteger(lines[1]);
    if (page >= PAGE_MENU && page <= PAGE_PROGRESS)
        FmcPage = page;
    else if (page < PAGE_MENU || page > PAGE_POSITION_REF)
        FmcPage = PAGE_MENU;
    int32_t listPage = LeadingInteger(lines[2]);
    ListPage = listPage < 1 ? 1 : listPage > LARGEST_LIST_PAGE ? LARGEST_LIST_PAGE : listPage;
    if (LeadingInteger(lines[3]) != 0)
        RestoreExec();
    else
        ExecActive = 0;

    // Reopen the saved page as the host would on a click. A MENU still on
    // the screen is left as it is, so that a failed load's error text stays
    // where the pilot sees it.
    switch (FmcPage) {
    case PAGE_MENU:
        if (shownPage != PAGE_MENU)
            MenuKey(nullptr, MOUSE_PUSH);
        break;
    case PAGE_ROUTE: ShowRoutePage(nullptr, MOUSE_PUSH); break;
    case PAGE_LEGS: ShowLegsPage(nullptr, MOUSE_PUSH); break;
    case PAGE_PROGRESS: ShowProgressPage(nullptr, MOUSE_PUSH); break;
    default: break;
    }
    RedrawCounter += 1;
}

void SaveState(void)
{
    StopSequencers();
    ReleasePlanBlock();
    char text[STATE_FILE_CAPACITY];
    size_t length = 0;
    text[0] = '\0';
    // Without a loaded plan the file is left present and empty, unless it
    // could not be read at install: then it is kept as it is.
    if (FlightPlan.LoadedPlanPath[0] == '\0' && StateUnread)
        return;
    if (FlightPlan.LoadedPlanPath[0] != '\0')
        length = TextFormat(text, sizeof text, "%s\r\n%d\r\n%d\r\n%d\r\n", FlightPlan.LoadedPlanPath,
                            (int)FmcPage, (int)ListPage, (int)ExecActive);
    PlatformReplaceTextFile(StateFilePath, text, (uint32_t)length);
}
