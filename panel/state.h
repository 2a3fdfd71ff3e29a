// The guidance panel's own state: PanelState (speed display mode, navigation
// display settings, the two ADF/VOR levers and the three engagement latches)
// and the three free-standing variable records that LevelOff reads.
#pragma once

#include <cstdint>

#include "host/gauge_abi.h"

// The click every control plays.
#define PANEL_CLICK_SOUND 3001

// Navigation display settings as the panel codes them.
enum NDModeValue { ND_MODE_ROSE = 0, ND_MODE_ARC = 1 };
enum MapModeValue { MAP_MODE_VOR = 0, MAP_MODE_MAP = 1, MAP_MODE_PLAN = 2 };
enum ItemBit { ITEM_RTE = 0x01, ITEM_WPT = 0x02, ITEM_VORD = 0x04, ITEM_NDB = 0x08, ITEM_ARPT = 0x10 };
#define RANGE_MIN 10u
#define RANGE_MAX 320u

// Lives as long as the module is loaded; install and kill do not reset it.
struct PanelStateRecord {
    int32_t SpeedIsMach; // 1: the SPD window and speed knob work in Mach
    int32_t NDMode;      // 0 rose, 1 arc
    int32_t MapMode;     // 0 VOR, 1 MAP, 2 PLAN
    uint32_t Item;       // overlay bits (ItemBit)
    uint32_t Range;      // 10 ... 320 when the panel sets it
    int32_t AdfVor1;     // left lever: 0 ADF, 1 VOR
    int32_t AdfVor2;     // right lever
    int32_t HdgEngaged;  // latched by the HDG light at its latest evaluation
    int32_t AltEngaged;  // latched by the ALT light
    int32_t LvlEngaged;  // latched by the LVL light
};
extern PanelStateRecord PanelState;

// Free-standing records, bound at initialize and refreshed only by LevelOff.
enum LevelOffVariableIndex {
    LEVEL_OFF_ALTITUDE,       // 0x49, aircraft altitude in metres
    LEVEL_OFF_UNITS,          // 0x14F, unit setting (2: metric altitudes)
    LEVEL_OFF_VERTICAL_SPEED, // 0x78, only its sign is used
    LEVEL_OFF_VARIABLE_COUNT
};
extern FreeVariable LevelOffVariables[LEVEL_OFF_VARIABLE_COUNT];
