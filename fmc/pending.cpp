// Stand-ins for FMC operations that are still being built, so that the
// library links meanwhile. Each is weak: the real definition replaces it.
// Delete an entry here when its real definition lands; delete the file when
// it is empty.
#include "fmc/flightplan.h"
#include "fmc/pages.h"

#define PENDING __attribute__((weak))

PENDING FlightPlanRecord FlightPlan = {};
PENDING int32_t ActiveWaypointIndex = 1;
PENDING const char *WaypointAt(int32_t) { return nullptr; }
PENDING void LoadFlightPlan(int32_t) {}
PENDING void ReleasePlanBlock(void) {}
PENDING void OpenPlanSelection(void) {}
PENDING int GAUGE_CALL ShowRoutePage(void *, uint32_t) { return 0; }
PENDING int GAUGE_CALL ShowLegsPage(void *, uint32_t) { return 0; }
PENDING void ToggleWaypointDetails(int32_t) {}
PENDING int GAUGE_CALL ShowProgressPage(void *, uint32_t) { return 0; }
PENDING int GAUGE_CALL EngageExec(void *, uint32_t) { return 0; }
