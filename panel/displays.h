// Value routines of the panel's elements, called by the host while it
// updates the element list: the five windows' texts and the states of the
// lights, knobs and levers.
#pragma once

#include "host/gauge_abi.h"

// Windows: write the text into the element's buffer and return the value the
// host compares to tell whether the text changed.
double GAUGE_CALL HdgWindowValue(double heading);
double GAUGE_CALL AltWindowValue(double altitude);
double GAUGE_CALL SpdWindowValue(double knots);
double GAUGE_CALL VsWindowValue(double verticalSpeed);
double GAUGE_CALL CourseWindowValue(double course);
// Forgets what the windows last showed, so that the next update writes every
// window's text into the buffers the host has just given.
void ForgetWindowTexts(void);

// Icons: return the state index.
double GAUGE_CALL OnOffLightState(HostVariable *source);   // AP, A/THR, SPD, MCH, Y/D
double GAUGE_CALL HdgLightState(HostVariable *source);     // latches HdgEngaged
double GAUGE_CALL AltLightState(HostVariable *source);     // latches AltEngaged
double GAUGE_CALL LvlLightState(HostVariable *source);     // latches LvlEngaged
double GAUGE_CALL LateralModeLightState(HostVariable *source); // NAV, BC, LOC
double GAUGE_CALL ApprLightState(HostVariable *source);
double GAUGE_CALL RteLightState(HostVariable *source);
double GAUGE_CALL WptLightState(HostVariable *source);
double GAUGE_CALL VordLightState(HostVariable *source);
double GAUGE_CALL NdbLightState(HostVariable *source);
double GAUGE_CALL ArptLightState(HostVariable *source);
double GAUGE_CALL ModeKnobState(HostVariable *source);
double GAUGE_CALL RangeKnobState(HostVariable *source);
double GAUGE_CALL LeftLeverState(HostVariable *source);
double GAUGE_CALL RightLeverState(HostVariable *source);
