// Area handlers of the panel's mouse table. Each has the host's handler
// signature, ignores its arguments and returns 0.
#pragma once

#include "host/gauge_abi.h"

// Autopilot buttons that send one key event each, after the click.
int GAUGE_CALL ApButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL HdgButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL AltButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL NavButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL BcButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL AthrButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL YdButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL LvlButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL ApprButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL LocButton(void *point, uint32_t mouseFlags);

// Speed: the knob's two halves, the SPD/MACH push button, SPD and MCH.
int GAUGE_CALL SpeedUp(void *point, uint32_t mouseFlags);
int GAUGE_CALL SpeedDown(void *point, uint32_t mouseFlags);
int GAUGE_CALL SpdMachToggle(void *point, uint32_t mouseFlags);
int GAUGE_CALL SpdButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL MchButton(void *point, uint32_t mouseFlags);

// Push to level off: the selected altitude becomes the present one, rounded
// to hundreds.
int GAUGE_CALL LevelOff(void *point, uint32_t mouseFlags);

// Navigation display: mode selector positions, overlay buttons, range
// selector and the two ADF/VOR levers.
int GAUGE_CALL ModeRoseMap(void *point, uint32_t mouseFlags);
int GAUGE_CALL ModeRoseVor(void *point, uint32_t mouseFlags);
int GAUGE_CALL ModeArcMap(void *point, uint32_t mouseFlags);
int GAUGE_CALL ModeArcVor(void *point, uint32_t mouseFlags);
int GAUGE_CALL ModePlan(void *point, uint32_t mouseFlags);
int GAUGE_CALL RteButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL WptButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL VordButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL NdbButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL ArptButton(void *point, uint32_t mouseFlags);
int GAUGE_CALL RangeUp(void *point, uint32_t mouseFlags);
int GAUGE_CALL RangeDown(void *point, uint32_t mouseFlags);
int GAUGE_CALL LeftLever(void *point, uint32_t mouseFlags);
int GAUGE_CALL RightLever(void *point, uint32_t mouseFlags);
