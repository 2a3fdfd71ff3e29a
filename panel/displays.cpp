// What the panel shows: the window texts, the lights with their engagement
// latches (HdgEngaged, AltEngaged, LvlEngaged of PanelState), the overlay
// lights, the two selector knobs and the ADF/VOR levers. Reads PanelState;
// writes only the three latches and the windows' text buffers. Owns the
// record of what each window's text was last written from, so that a window
// whose value has not changed (most updates) is not formatted again.
#include "panel/displays.h"

#include <cstdint>
#include <cstring>

#include "panel/state.h"
#include "panel/tables.h"
#include "panel/window_text.h"

// Light states: 0 lit, 1 off, 2 amber (the mode is armed under another).
enum LightState { LIGHT_LIT = 0, LIGHT_OFF = 1, LIGHT_AMBER = 2 };

// Mode selector positions, pointer left to lower right.
enum ModeKnobPosition {
    KNOB_ROSE_MAP = 0,
    KNOB_ROSE_VOR = 1,
    KNOB_ARC_MAP = 2,
    KNOB_ARC_VOR = 3,
    KNOB_PLAN = 4
};

// The host's buffer holds the window's characters and a terminating zero;
// before install there is no buffer yet.
static size_t window_capacity(const TextElement *window) { return window->textLength + 1; }

// What a window's text was last written from: the buffer, the value's bits
// and, for the SPD window, whether it showed Mach. Cleared when the gauge is
// installed, since a new buffer may take the old one's address.
struct WindowMemo {
    const char *text; // null: nothing written since install
    uint64_t bits;
    int32_t mach;
};
static WindowMemo HdgMemo = {nullptr, 0, 0};
static WindowMemo AltMemo = {nullptr, 0, 0};
static WindowMemo SpdMemo = {nullptr, 0, 0};
static WindowMemo VsMemo = {nullptr, 0, 0};
static WindowMemo CourseMemo = {nullptr, 0, 0};

void ForgetWindowTexts(void)
{
    WindowMemo *memos[] = {&HdgMemo, &AltMemo, &SpdMemo, &VsMemo, &CourseMemo};
    for (WindowMemo *memo : memos)
        *memo = {nullptr, 0, 0};
}

// True when the window's text must be written: there is a buffer, and the
// value (compared bit for bit, so a NaN that stays a NaN counts as the same)
// or the mode differs from the last text written into it. Records the new one.
static bool text_due(WindowMemo *memo, const TextElement *window, double value, int32_t mach)
{
    if (window->text == nullptr)
        return false;
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    if (memo->text == window->text && memo->bits == bits && memo->mach == mach)
        return false;
    memo->text = window->text;
    memo->bits = bits;
    memo->mach = mach;
    return true;
}

double GAUGE_CALL HdgWindowValue(double heading)
{
    if (text_due(&HdgMemo, &HdgWindow, heading, 0))
        HeadingWindowText(heading, HdgWindow.text, window_capacity(&HdgWindow));
    return heading;
}

double GAUGE_CALL AltWindowValue(double altitude)
{
    if (text_due(&AltMemo, &AltWindow, altitude, 0))
        AltitudeWindowText(altitude, AltWindow.text, window_capacity(&AltWindow));
    return altitude;
}

// In Mach mode the window shows its second source (the selected Mach number),
// although the host hands over the first (the selected airspeed).
double GAUGE_CALL SpdWindowValue(double knots)
{
    if (PanelState.SpeedIsMach == 1) {
        double mach = SpdWindow.sources[1].value;
        if (text_due(&SpdMemo, &SpdWindow, mach, 1))
            MachWindowText(mach, SpdWindow.text, window_capacity(&SpdWindow));
        return mach;
    }
    if (text_due(&SpdMemo, &SpdWindow, knots, 0))
        SpeedWindowText(knots, SpdWindow.text, window_capacity(&SpdWindow));
    return knots;
}

double GAUGE_CALL VsWindowValue(double verticalSpeed)
{
    if (text_due(&VsMemo, &VsWindow, verticalSpeed, 0))
        VerticalSpeedWindowText(verticalSpeed, VsWindow.text, window_capacity(&VsWindow));
    return verticalSpeed;
}

double GAUGE_CALL CourseWindowValue(double course)
{
    if (text_due(&CourseMemo, &CourseWindow, course, 0))
        CourseWindowText(course, CourseWindow.text, window_capacity(&CourseWindow));
    return course;
}

// A variable counts as engaged unless its value compares equal to 0.0.
static int engaged(const HostVariable *source) { return source != nullptr && source->value != 0.0; }

double GAUGE_CALL OnOffLightState(HostVariable *source)
{
    return engaged(source) ? LIGHT_LIT : LIGHT_OFF;
}

double GAUGE_CALL HdgLightState(HostVariable *source)
{
    PanelState.HdgEngaged = engaged(source);
    return PanelState.HdgEngaged ? LIGHT_LIT : LIGHT_OFF;
}

double GAUGE_CALL AltLightState(HostVariable *source)
{
    PanelState.AltEngaged = engaged(source);
    return PanelState.AltEngaged ? LIGHT_LIT : LIGHT_OFF;
}

double GAUGE_CALL LvlLightState(HostVariable *source)
{
    PanelState.LvlEngaged = engaged(source);
    return PanelState.LvlEngaged ? LIGHT_LIT : LIGHT_OFF;
}

// NAV, BC and LOC show amber while heading or level mode holds the aircraft.
// The latches are whatever the HDG and LVL lights set at their latest
// evaluation: in element order HDG comes before all three, LVL after NAV and
// BC but before LOC.
double GAUGE_CALL LateralModeLightState(HostVariable *source)
{
    if (!engaged(source))
        return LIGHT_OFF;
    return PanelState.HdgEngaged == 1 || PanelState.LvlEngaged == 1 ? LIGHT_AMBER : LIGHT_LIT;
}

// APPR shows amber while altitude hold is engaged.
double GAUGE_CALL ApprLightState(HostVariable *source)
{
    if (!engaged(source))
        return LIGHT_OFF;
    return PanelState.AltEngaged == 1 ? LIGHT_AMBER : LIGHT_LIT;
}

static double overlay_light(uint32_t bit) { return (PanelState.Item & bit) != 0 ? LIGHT_LIT : LIGHT_OFF; }

double GAUGE_CALL RteLightState(HostVariable *) { return overlay_light(ITEM_RTE); }
double GAUGE_CALL WptLightState(HostVariable *) { return overlay_light(ITEM_WPT); }
double GAUGE_CALL VordLightState(HostVariable *) { return overlay_light(ITEM_VORD); }
double GAUGE_CALL NdbLightState(HostVariable *) { return overlay_light(ITEM_NDB); }
double GAUGE_CALL ArptLightState(HostVariable *) { return overlay_light(ITEM_ARPT); }

// PLAN wins whatever the format; a pair the selector does not know shows
// rose VOR.
double GAUGE_CALL ModeKnobState(HostVariable *)
{
    if (PanelState.MapMode == MAP_MODE_PLAN)
        return KNOB_PLAN;
    if (PanelState.NDMode == ND_MODE_ROSE && PanelState.MapMode == MAP_MODE_MAP)
        return KNOB_ROSE_MAP;
    if (PanelState.NDMode == ND_MODE_ROSE && PanelState.MapMode == MAP_MODE_VOR)
        return KNOB_ROSE_VOR;
    if (PanelState.NDMode == ND_MODE_ARC && PanelState.MapMode == MAP_MODE_MAP)
        return KNOB_ARC_MAP;
    if (PanelState.NDMode == ND_MODE_ARC && PanelState.MapMode == MAP_MODE_VOR)
        return KNOB_ARC_VOR;
    return KNOB_ROSE_VOR;
}

// One position per range from 10 to 160; any other range (320 among them)
// shows the last position.
double GAUGE_CALL RangeKnobState(HostVariable *)
{
    switch (PanelState.Range) {
    case 10: return 0;
    case 20: return 1;
    case 40: return 2;
    case 80: return 3;
    case 160: return 4;
    default: return 5;
    }
}

double GAUGE_CALL LeftLeverState(HostVariable *) { return PanelState.AdfVor1; }
double GAUGE_CALL RightLeverState(HostVariable *) { return PanelState.AdfVor2; }
