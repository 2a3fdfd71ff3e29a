// The display's simulator variable records: the one table of the tokens it
// reads, bound at install and refreshed at the start of every update. Ground
// speed and track are not read: they follow from the true airspeed, the
// heading and the wind (see inputs.cpp).
#include "display/variables.h"

#include <cstdint>
#include <cstring>

#include "host/gauge_frame.h"

static constexpr FreeVariable record(uint32_t token) { return {{token, {0, 0}, 0.0, 0.0}, 0}; }

// In the order of NdVariableIndex; beside each token its name in the
// simulator's table of token variables, or the role its other readers give it.
FreeVariable NdVariables[ND_VARIABLE_COUNT] = {
    record(0x47),  // PLANE_LATITUDE
    record(0x48),  // PLANE_LONGITUDE
    record(0x49),  // PLANE_ALTITUDE
    record(0x3D),  // indicated airspeed, as the FMC reads it
    record(0x56),  // heading, as the FMC reads it
    record(0x6B),  // selected heading, the panel's HDG window
    record(0x2D),  // VOR1_OBI
    record(0x157), // wind speed, as the FMC reads it
    record(0x158), // wind direction, as the FMC reads it
    record(0x03),  // CLOCK_HOUR
    record(0x04),  // CLOCK_MINUTE
    record(0x05),  // CLOCK_SECOND
    record(0x29),  // VOR1_NEEDLE
    record(0x2B),  // VOR1_TF_FLAG
};

void NdBindVariables(void)
{
    for (FreeVariable &v : NdVariables)
        Host()->BindVariable(&v.var);
}

// The values of the last refresh, compared bit for bit (a NaN is then the
// same NaN, not a change every update).
static double LastValues[ND_VARIABLE_COUNT];

bool NdRefreshVariables(void)
{
    HostServices *host = Host();
    for (FreeVariable &v : NdVariables)
        host->RefreshVariable(&v.var);
    uint64_t differ = 0;
    for (int i = 0; i < ND_VARIABLE_COUNT; ++i) {
        uint64_t now, last;
        memcpy(&now, &NdVariables[i].var.value, sizeof now);
        memcpy(&last, &LastValues[i], sizeof last);
        differ |= now ^ last;
        LastValues[i] = NdVariables[i].var.value;
    }
    return differ != 0;
}
