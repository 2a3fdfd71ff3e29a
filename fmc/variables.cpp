// The FMC's simulator variable records (static, bound at install), the
// altitude unit factor and the position conversions from the simulator's
// units.
#include "fmc/variables.h"

FmcVariableTable FmcVariables = {0, {
    {{0x47, {0, 0}, 0.0, 0.0}, 0},  {{0x48, {0, 0}, 0.0, 0.0}, 0},
    {{0x49, {0, 0}, 0.0, 0.0}, 0},  {{0x3D, {0, 0}, 0.0, 0.0}, 0},
    {{0x157, {0, 0}, 0.0, 0.0}, 0}, {{0x158, {0, 0}, 0.0, 0.0}, 0},
    {{0x56, {0, 0}, 0.0, 0.0}, 0},  {{0x51, {0, 0}, 0.0, 0.0}, 0},
    {{0x03, {0, 0}, 0.0, 0.0}, 0},  {{0x04, {0, 0}, 0.0, 0.0}, 0},
    {{0x67, {0, 0}, 0.0, 0.0}, 0},  {{0x7B, {0, 0}, 0.0, 0.0}, 0},
    {{0x6B, {0, 0}, 0.0, 0.0}, 0},  {{0x6D, {0, 0}, 0.0, 0.0}, 0},
    {{0x78, {0, 0}, 0.0, 0.0}, 0},  {{0x74, {0, 0}, 0.0, 0.0}, 0},
    {{0x3C, {0, 0}, 0.0, 0.0}, 0},  {{0x43, {0, 0}, 0.0, 0.0}, 0},
    {{0x73, {0, 0}, 0.0, 0.0}, 0},  {{0x14F, {0, 0}, 0.0, 0.0}, 0},
}};

double AltitudeUnitFactor = 0.3048;

double LatitudeDegrees(double units) { return navmath::SimLatitudeDegrees(units); }

double LongitudeDegrees(double units) { return navmath::SimLongitudeDegrees(units); }

double AircraftLatitude(void) { return LatitudeDegrees(Value(VAR_LATITUDE)); }

double AircraftLongitude(void) { return LongitudeDegrees(Value(VAR_LONGITUDE)); }
