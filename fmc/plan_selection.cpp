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
    // extension and turned into its path in place. A name whose path would
    // not fit its entry is not listed: a cut path would open another file.
    const size_t folderLength = sizeof PlanFolder - 1;
    int count = PlatformListFiles(PlanPattern, PlanPathList, FMC_LIST_ENTRIES,
                                  PATH_ENTRY_SIZE - 1 - folderLength);
    if (count <= 0) {
        TextCopy(DataList[0], DATA_ENTRY_SIZE, "NO FLIGHT PLAN AVAILABLE");
        return;
    }
    for (int i = 0; i < count; ++i) {
        char *entry = PlanPathList[i];
        size_t nameLength = 0;
        while (nameLength < PATH_ENTRY_SIZE - 1 - folderLength && entry[nameLength] != '\0')
            ++nameLength;
        // A file named just ".pln" shows its whole name: an empty row would
        // end the list there.
        size_t shown = nameLength > 4 ? nameLength - 4 : nameLength;
        TextCopyN(DataList[i], DATA_ENTRY_SIZE, entry, shown);
        memmove(entry + folderLength, entry, nameLength);
        memcpy(entry, PlanFolder, folderLength);
        entry[folderLength + nameLength] = '\0';
    }
}
