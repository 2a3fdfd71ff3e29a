// Stand-ins for FMC operations that are still being built, so that the
// library links meanwhile. Each is weak: the real definition replaces it.
// Delete an entry here when its real definition lands; delete the file when
// it is empty.
#include "fmc/flightplan.h"
#include "fmc/pages.h"

#define PENDING __attribute__((weak))

PENDING int GAUGE_CALL ShowProgressPage(void *, uint32_t) { return 0; }
PENDING int GAUGE_CALL EngageExec(void *, uint32_t) { return 0; }
