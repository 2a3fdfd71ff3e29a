// The AIRCRAFT PERFORMANCE page: a snapshot of the loaded plan's performance
// values, taken when the page opens. Holds no state of its own.
#include "fmc/flightplan.h"
#include "fmc/pages.h"
#include "fmc/performance_text.h"
#include "fmc/screen.h"

void OpenPerformancePage(void)
{
    ClearAllLists();
    FmcPage = PAGE_PERFORMANCE;
    SetLine(0, "     AIRCRAFT PERFORMANCE     ");
    SetLine(1, DashLine);
    SetLine(3, "CRUISE SPEED             UNITS");
    SetLine(5, "CRUISE ALTITUDE          UNITS");
    SetLine(7, "CLIMB        RATE      DESCENT");
    SetLine(9, "CLIMB       SPEED      DESCENT");
    SetLine(11, BlankLine);
    SetLine(FMC_BOTTOM_LINE, ExecLine);
    SetBottomHighlight(-1, -1);
    FormatPerformanceEntries(&FlightPlan.AircraftPerformance, DataList);
}
