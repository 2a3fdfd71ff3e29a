// The display's simulator variable records: the one table of the tokens it
// reads, bound at install and refreshed at the start of every update. Ground
// speed and track are not read: they follow from the true airspeed, the
// heading and the wind (see inputs.cpp).
#include "display/variables.h"

#include "host/gauge_frame.h"

static constexpr FreeVariable record(uint32_t token) { return {{token, {0, 0}, 0.0, 0.0}, 0}; }

FreeVariable NdVariables[ND_VARIABLE_COUNT] = {
    record(0x47),  record(0x48),  record(0x49), record(0x3D), record(0x56),
    record(0x6B),  record(0x2D),  record(0x157), record(0x158), record(0x03),
    record(0x04),  record(0x05),  record(0x29), record(0x2C),
};

void NdBindVariables(void)
{
    for (FreeVariable &v : NdVariables)
        Host()->BindVariable(&v.var);
}

void NdRefreshVariables(void)
{
    for (FreeVariable &v : NdVariables)
        Host()->RefreshVariable(&v.var);
}
