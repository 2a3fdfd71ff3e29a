// The LOAD A FLIGHT PLAN page: lists the plan files of the plan folder, six
// to a screen, with their paths in PlanPathList beside the names in
// DataList; its line keys load the file of their row. Holds no state of its
// own: the page lives in the screen's lists.
#include <cstring>

#include "fmc/pages.h"
#include "fmc/screen.h"
#include "host/bounded_text.h"
#include "platform/platform.h"

static const char PlanFolder[] = "NavData\\FlightPlans\\";
static const char PlanPattern[] = "NavData\\FlightPlans\\*.pln";

static_assert(PATH_ENTRY_SIZE == PLATFORM_MAX_PATH, "paths are listed straight into PlanPathList");

void OpenPlanSelection(void)
{
    ClearAllLists();
    FmcPage = PAGE_LOAD_PLAN;
    SetLine(0, "      LOAD A FLIGHT PLAN      ");
    SetLine(1, DashLine);

    // The names land in PlanPathList; each is then shown without its
    // extension and turned into its path in place.
    int count = PlatformListFiles(PlanPattern, PlanPathList, FMC_LIST_ENTRIES);
    if (count <= 0) {
        TextCopy(DataList[0], DATA_ENTRY_SIZE, "NO FLIGHT PLAN AVAILABLE");
        return;
    }
    const size_t folderLength = sizeof PlanFolder - 1;
    for (int i = 0; i < count; ++i) {
        char *entry = PlanPathList[i];
        size_t nameLength = 0;
        while (nameLength < PATH_ENTRY_SIZE - 1 && entry[nameLength] != '\0')
            ++nameLength;
        entry[nameLength] = '\0';
        size_t shown = nameLength > 4 ? nameLength - 4 : 0;
        TextCopyN(DataList[i], DATA_ENTRY_SIZE, entry, shown);
        // A path that would not fit is cut at the entry's end (and then
        // fails to open with OPEN ERROR #1).
        size_t kept = nameLength;
        if (folderLength + kept > PATH_ENTRY_SIZE - 1)
            kept = PATH_ENTRY_SIZE - 1 - folderLength;
        memmove(entry + folderLength, entry, kept);
        memcpy(entry, PlanFolder, folderLength);
        entry[folderLength + kept] = '\0';
    }
}
