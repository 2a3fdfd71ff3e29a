// PanelState with its load-time values, and LevelOff's three free-standing
// variable records.
#include "panel/state.h"

// Arc VOR display, every overlay but RTE, range 320: the same settings as the
// initial texts of the navigation display block.
PanelStateRecord PanelState = {
    0,                           // SpeedIsMach
    ND_MODE_ARC,                 // NDMode
    MAP_MODE_VOR,                // MapMode
    0x1E,                        // Item
    RANGE_MAX,                   // Range
    0, 0,                        // AdfVor1, AdfVor2
    0, 0, 0,                     // HdgEngaged, AltEngaged, LvlEngaged
};

FreeVariable LevelOffVariables[LEVEL_OFF_VARIABLE_COUNT] = {
    {{0x49, {0, 0}, 0.0, 0.0}, 0},
    {{0x14F, {0, 0}, 0.0, 0.0}, 0},
    {{0x78, {0, 0}, 0.0, 0.0}, 0},
};
