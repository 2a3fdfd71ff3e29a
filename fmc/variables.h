// The FMC's twenty simulator variables, one free-standing record each, in
// the order they are bound. Every other FMC file names them through these
// indices.
#pragma once

#include "host/gauge_abi.h"
#include "navmath/plan_geometry.h"

enum FmcVariableIndex {
    VAR_LATITUDE,        // 0x47, simulator units (see LatitudeDegrees)
    VAR_LONGITUDE,       // 0x48, simulator units
    VAR_ALTITUDE,        // 0x49, metres
    VAR_AIRSPEED,        // 0x3D, knots
    VAR_WIND_SPEED,      // 0x157, knots
    VAR_WIND_DIRECTION,  // 0x158, degrees
    VAR_HEADING,         // 0x56, degrees, frame of the plan's courses
    VAR_AP_HEADING_FRAME,// 0x51, degrees, frame of the selected heading
    VAR_CLOCK_HOURS,     // 0x03
    VAR_CLOCK_MINUTES,   // 0x04
    VAR_AP_MASTER,       // 0x67
    VAR_AUTOTHROTTLE,    // 0x7B
    VAR_SELECTED_HEADING,// 0x6B
    VAR_SELECTED_ALTITUDE,// 0x6D, display unit
    VAR_SELECTED_VS,     // 0x78, display unit per minute
    VAR_SELECTED_SPEED,  // 0x74, knots
    VAR_DEPARTURE_GATE,  // 0x3C
    VAR_GUIDANCE_FLAG,   // 0x43
    VAR_SPEED_HOLD,      // 0x73
    VAR_UNITS,           // 0x14F
    FMC_VARIABLE_COUNT
};

// The records lie 32 bytes apart, as the host wants them, with their two
// values 12 and 20 bytes in. They start 4 bytes past a 64-byte boundary, so
// that every value lies on an 8-byte boundary: the host writes them and the
// update reads them every frame, and a value that straddles 16-byte
// boundaries makes both slower (the idle update by about a sixth).
struct alignas(64) FmcVariableTable {
    uint32_t lead;
    FreeVariable records[FMC_VARIABLE_COUNT];
};
static_assert(offsetof(FmcVariableTable, records) == 4 &&
                  offsetof(HostVariable, value) % 8 == 4 && offsetof(HostVariable, previous) % 8 == 4,
              "the variables' values lie on 8-byte boundaries");
extern FmcVariableTable FmcVariables;

inline HostVariable *Var(FmcVariableIndex i) { return &FmcVariables.records[i].var; }
inline double Value(FmcVariableIndex i) { return FmcVariables.records[i].var.value; }

#define LATITUDE_UNIT_DEGREES navmath::kLatitudeUnitDegrees
#define LONGITUDE_UNIT_DEGREES navmath::kLongitudeUnitDegrees

// Feet or metres: the altitude display unit in metres, 0.3048 when the units
// setting read at install is below 2, else 1.0. Fixed for the gauge's life.
extern double AltitudeUnitFactor;

// Position values in simulator units turned into degrees; a longitude of 180
// degrees or more has 360 subtracted.
double LatitudeDegrees(double units);
double LongitudeDegrees(double units);
// Aircraft position in degrees; longitude in [-180, 180).
double AircraftLatitude(void);
double AircraftLongitude(void);
