// Artwork of the GuidancePanel gauge (707 x 108): the panel face, its lit
// legend overlay, and the multi-state icons (button light bars, rotary
// selector knob, ADF/VOR lever, Y/D annunciation). Controls are drawn at the
// boxes of the gauge's mouse table and icons' backgrounds at the gauge's
// element positions, so that picture, icons and click areas coincide.
#pragma once

#include "canvas.h"

constexpr int kPanelWidth = 707;
constexpr int kPanelHeight = 108;

constexpr Rgb kWindowColour{105, 25, 5};
constexpr Box kCourseWindow{24, 12, 56, 24};  // x 24-79, y 12-35
constexpr Box kDisplayStrip{303, 5, 369, 25};  // x 303-671, y 5-29
constexpr Box kStripDivider{487, 5, 5, 25};    // x 487-491

constexpr Rgb kLightYellow{255, 255, 0};
constexpr Rgb kLightAmber{255, 128, 0};

constexpr Box kLightSize{0, 0, 24, 6};
constexpr Box kKnobSize{0, 0, 40, 40};
constexpr Box kLeverSize{0, 0, 30, 12};
constexpr Box kYawDamperSize{0, 0, 25, 12};

// An icon element: its first resource, position and number of states.
struct PanelIcon {
    const char *name;
    int resource;
    int x, y;
    int states;
};
extern const PanelIcon kPanelIcons[21];

// A text window element: position and box.
struct PanelWindow {
    const char *name;
    Box box;
};
extern const PanelWindow kPanelWindows[5];

// A clickable area of the mouse table (groups over the windows left out).
struct PanelArea {
    const char *name;
    Box box;
};
extern const PanelArea kPanelAreas[];
extern const int kPanelAreaCount;

Canvas draw_panel_face();     // bitmap 4096
Canvas draw_panel_legends();  // bitmap 5376
Canvas draw_light(int state);       // 8208 + 3 * state: yellow, off, amber
Canvas draw_selector_knob(int position);  // 9472 + 3 * position
Canvas draw_lever(int state);       // 8192 + 3 * state: left (ADF), right (VOR)
Canvas draw_yaw_damper(int state);  // 12288 + 3 * state: lit, off
