// The navigation display's simulator variables, one free-standing record
// each, named once in the table of variables.cpp with their tokens.
#pragma once

#include "host/gauge_abi.h"

enum NdVariableIndex {
    ND_LATITUDE,       // 0x47, simulator units (converted as the FMC does)
    ND_LONGITUDE,      // 0x48, simulator units
    ND_ALTITUDE,       // 0x49, metres
    ND_AIRSPEED,       // 0x3D, indicated knots
    ND_HEADING,        // 0x56, degrees, the frame of the plan's courses
    ND_HEADING_BUG,    // 0x6B, selected heading, degrees
    ND_COURSE,         // 0x2D, the course set on the panel, degrees
    ND_WIND_SPEED,     // 0x157, knots
    ND_WIND_DIRECTION, // 0x158, degrees, where the wind blows from
    ND_CLOCK_HOURS,    // 0x03
    ND_CLOCK_MINUTES,  // 0x04
    ND_CLOCK_SECONDS,  // 0x05
    ND_NAV1_NEEDLE,    // 0x29 VOR1_NEEDLE: NAV1 deviation, -127 (full left) to 127
    ND_NAV1_FLAG,      // 0x2B VOR1_TF_FLAG: 0 off (no signal), 1 TO, 2 FROM
    ND_VARIABLE_COUNT
};

extern FreeVariable NdVariables[ND_VARIABLE_COUNT];

inline double NdValue(NdVariableIndex i) { return NdVariables[i].var.value; }

// Binds every record (install) and refreshes every record (each update):
// true when any value differs from the last refresh's.
void NdBindVariables(void);
bool NdRefreshVariables(void);
