// Drawing of the guidance panel: face, lit legend overlay and icons.
//
// Contents:
//   layout tables   icon elements, text windows, mouse areas, buttons, knobs
//   shared pieces   buttons, knobs, engraved lines, screws
//   lettering       every legend, drawn once for the face and once lit
//   face, overlay   the two full-size bitmaps
//   icons           light bar, selector knob, lever, Y/D
//
// The overlay is drawn over the face and under the icons. It repeats the
// face's legends in lit colours; where its text differs from the face's (the
// first overlay button reads WXR on the overlay and RTE on the face) it
// paints the button cap behind its legend so that the face's text does not
// show through.
#include "panel_art.h"

#include <cmath>
#include <numbers>

#include "font.h"

// ---------------------------------------------------------------- layout tables

const PanelIcon kPanelIcons[21] = {
    {"AP light", 8208, 455, 56, 3},          {"A/THR light", 8208, 475, 83, 2},
    {"HDG light", 8208, 390, 88, 3},         {"ALT light", 8208, 553, 86, 3},
    {"SPD light", 8208, 301, 87, 3},         {"MCH light", 8208, 336, 87, 3},
    {"APPR light", 8208, 621, 86, 3},        {"NAV light", 8208, 21, 85, 3},
    {"BC light", 8208, 56, 85, 3},           {"Y/D annunciation", 12288, 495, 12, 2},
    {"LVL light", 8208, 495, 56, 3},         {"LOC light", 8208, 657, 86, 3},
    {"mode selector", 9472, 115, 36, 6},     {"RTE light", 8208, 104, 11, 2},
    {"WPT light", 8208, 135, 11, 2},         {"VORD light", 8208, 166, 11, 2},
    {"NDB light", 8208, 196, 11, 2},         {"ARPT light", 8208, 226, 11, 2},
    {"range selector", 9472, 202, 36, 6},    {"left ADF/VOR lever", 8192, 120, 84, 2},
    {"right ADF/VOR lever", 8192, 207, 84, 2},
};

const PanelWindow kPanelWindows[5] = {
    {"HDG", {387, 14, 30, 16}}, {"ALT", {542, 14, 50, 16}}, {"SPD", {315, 14, 30, 16}},
    {"V/S", {620, 14, 50, 16}}, {"course", {37, 15, 30, 18}},
};

const PanelArea kPanelAreas[] = {
    {"heading up", {402, 42, 18, 29}},   {"heading down", {384, 42, 18, 29}},
    {"altitude up", {565, 42, 18, 29}},  {"altitude down", {547, 42, 18, 29}},
    {"course up", {49, 47, 18, 29}},     {"course down", {31, 47, 18, 29}},
    {"speed up", {330, 42, 18, 29}},     {"speed down", {312, 42, 18, 29}},
    {"SPD/MACH", {279, 37, 16, 16}},     {"V/S up", {633, 22, 34, 20}},
    {"level off", {633, 44, 34, 15}},    {"V/S down", {633, 62, 34, 20}},
    {"AP", {453, 55, 29, 21}},           {"HDG", {388, 88, 29, 17}},
    {"ALT", {550, 86, 29, 17}},          {"SPD", {299, 87, 29, 17}},
    {"MCH", {333, 87, 29, 17}},          {"NAV", {19, 85, 29, 17}},
    {"BC", {53, 85, 29, 17}},            {"A/THR", {473, 82, 29, 21}},
    {"YD", {479, 36, 16, 16}},           {"LVL", {492, 55, 29, 21}},
    {"APPR", {618, 86, 29, 17}},         {"LOC", {655, 86, 29, 17}},
    {"rose MAP", {97, 49, 21, 16}},      {"rose VOR", {100, 35, 23, 13}},
    {"arc MAP", {124, 29, 22, 15}},      {"arc VOR", {147, 35, 25, 15}},
    {"PLAN", {151, 51, 27, 14}},         {"RTE", {102, 11, 27, 16}},
    {"WPT", {133, 11, 27, 16}},          {"VORD", {163, 11, 27, 16}},
    {"NDB", {194, 11, 27, 16}},          {"ARPT", {224, 11, 27, 16}},
    {"range up", {222, 42, 33, 29}},     {"range down", {189, 42, 18, 29}},
    {"left lever", {102, 80, 68, 28}},   {"right lever", {189, 80, 68, 28}},
};
const int kPanelAreaCount = int(std::size(kPanelAreas));

namespace {

// A push button with a light bar along its top and its legend below the bar.
struct LitButton {
    const char *legend;
    Box box;    // the button's mouse area
    int light_x, light_y;  // the light icon's element position
};

const LitButton kButtons[] = {
    {"NAV", {19, 85, 29, 17}, 21, 85},     {"BC", {53, 85, 29, 17}, 56, 85},
    {"RTE", {102, 11, 27, 16}, 104, 11},   {"WPT", {133, 11, 27, 16}, 135, 11},
    {"VORD", {163, 11, 27, 16}, 166, 11},  {"NDB", {194, 11, 27, 16}, 196, 11},
    {"ARPT", {224, 11, 27, 16}, 226, 11},  {"SPD", {299, 87, 29, 17}, 301, 87},
    {"MACH", {333, 87, 29, 17}, 336, 87},  {"HDG", {388, 88, 29, 17}, 390, 88},
    {"AP", {453, 55, 29, 21}, 455, 56},    {"LVL", {492, 55, 29, 21}, 495, 56},
    {"A/THR", {473, 82, 29, 21}, 475, 83}, {"ALT", {550, 86, 29, 17}, 553, 86},
    {"APPR", {618, 86, 29, 17}, 621, 86},  {"LOC", {655, 86, 29, 17}, 657, 86},
};
constexpr int kFirstOverlayButton = 2;  // RTE on the face, WXR on the overlay

// Continuously turning knobs, centred on their pair of turn areas.
struct Knob {
    double cx, cy, r;
};
const Knob kCourseKnob{48.5, 61, 13};
const Knob kSpeedKnob{329.5, 56, 14};
const Knob kHeadingKnob{401.5, 56, 14};
const Knob kAltitudeKnob{564.5, 56, 14};
const Knob kVerticalSpeedKnob{649.5, 51.5, 14};

// Round push buttons, centred on their areas.
const Knob kSpeedMachButton{286.5, 44.5, 7};
const Knob kYawDamperButton{486.5, 43.5, 7};
const Knob kMetricAltButton{598, 97, 5};

// Rotary selectors: centre of the 40 x 40 icon at its element position.
const Knob kModeSelector{115 + 19.5, 36 + 19.5, 13.5};
const Knob kRangeSelector{202 + 19.5, 36 + 19.5, 13.5};

// Pointer angles of the selector positions, in degrees counter-clockwise
// from the right: left, upper left, up, upper right, right, lower right.
const double kSelectorAngles[6] = {180, 135, 90, 45, 0, -45};

// ADF/VOR levers: the pivot at the centre of the 30 x 12 icon.
const Knob kLeftLever{120 + 14.5, 84 + 5.5, 0};
const Knob kRightLever{207 + 14.5, 84 + 5.5, 0};

const Rgb kFaceTop{92, 100, 110};
const Rgb kFaceBottom{74, 82, 92};
const Rgb kFaceLight{150, 158, 168};
const Rgb kFaceDark{30, 34, 40};
const Rgb kCapFace{50, 54, 60};
const Rgb kCapLight{120, 126, 134};
const Rgb kCapDark{20, 22, 26};
const Rgb kUnlitBar{34, 36, 38};

// Colours of the lettering on the face (printed) and on the overlay (lit).
struct Ink {
    Rgb print;    // legends on the grey panel
    Rgb caps;     // legends on the buttons
    Rgb display;  // labels inside the dark-red display strip
};
const Ink kPrinted{{198, 202, 196}, {196, 200, 194}, {176, 122, 40}};
const Ink kLit{{236, 240, 232}, {250, 250, 242}, {255, 186, 48}};

// ---------------------------------------------------------------- shared pieces

Box light_box(const LitButton &b) { return {b.light_x, b.light_y, 24, 6}; }

void draw_button(Canvas &c, const LitButton &b) {
    hline(c, b.box.x + 1, b.box.right() + 1, b.box.bottom() + 1, kFaceDark);
    vline(c, b.box.right() + 1, b.box.y + 1, b.box.bottom() + 1, kFaceDark);
    bevel_box(c, b.box, kCapFace, kCapLight, kCapDark, 2);
    // The unlit bar; the light icon covers it exactly when lit and lets it
    // show (black is transparent) when off.
    Box bar = light_box(b);
    fill_box(c, bar, kUnlitBar);
    hline(c, bar.x, bar.right(), bar.bottom(), {52, 54, 57});
}

// Legend of a lit button, centred below its light bar.
void letter_button(Canvas &c, const LitButton &b, const char *legend, Rgb ink) {
    double top = b.light_y + 6, bottom = b.box.bottom() - 2;
    Face face = text_width(Face::Large, legend) <= b.box.w - 4 ? Face::Large : Face::Small;
    draw_text_centred(c, face, b.box.cx(), (top + bottom) / 2, legend, ink);
}

// A continuously turning FCU knob: knurled skirt and a domed cap.
void draw_turning_knob(Canvas &c, const Knob &k) {
    fill_disc(c, k.cx + 1.5, k.cy + 1.5, k.r + 1, kFaceDark);
    shaded_disc(c, k.cx, k.cy, k.r, {46, 49, 54}, 0.5);
    for (int i = 0; i < 30; ++i) {
        double a = i * 2 * std::numbers::pi / 30;
        double dx = std::cos(a), dy = std::sin(a);
        thick_line(c, k.cx + dx * (k.r - 3), k.cy + dy * (k.r - 3), k.cx + dx * (k.r - 0.8),
                   k.cy + dy * (k.r - 0.8), 0.9, {72, 76, 82});
    }
    ring(c, k.cx, k.cy, k.r - 0.6, k.r, {26, 28, 31});
    shaded_disc(c, k.cx, k.cy, k.r * 0.62, {78, 82, 88}, 0.45);
    ring(c, k.cx, k.cy, k.r * 0.62 - 0.6, k.r * 0.62, {36, 38, 42});
}

void draw_round_button(Canvas &c, const Knob &k) {
    fill_disc(c, k.cx + 1, k.cy + 1, k.r + 0.5, kFaceDark);
    shaded_disc(c, k.cx, k.cy, k.r, {60, 64, 70}, 0.55);
    ring(c, k.cx, k.cy, k.r - 0.7, k.r, {24, 26, 30});
    shaded_disc(c, k.cx, k.cy, k.r * 0.6, {70, 74, 80}, -0.3);  // dished centre
}

// A vertical groove in the panel: dark line with a light line beside it.
void engraved_vline(Canvas &c, int x, int y0, int y1) {
    vline(c, x, y0, y1, kFaceDark);
    vline(c, x + 1, y0, y1, kFaceLight);
}

void draw_screw(Canvas &c, double cx, double cy) {
    fill_disc(c, cx + 0.7, cy + 0.7, 3.3, kFaceDark);
    shaded_disc(c, cx, cy, 3.1, {158, 164, 170}, 0.45);
    thick_line(c, cx - 2.0, cy - 2.0, cx + 2.0, cy + 2.0, 1.0, {64, 68, 74});
}

void sunken_window(Canvas &c, Box window) {
    Box well{window.x - 2, window.y - 2, window.w + 4, window.h + 4};
    bevel_box(c, well, kWindowColour, kFaceLight, kFaceDark, 2, true);
    fill_box(c, window, kWindowColour);
}

// Ticks around a selector for each of its positions.
void selector_ticks(Canvas &c, const Knob &k, int positions, Rgb ink) {
    for (int i = 0; i < positions; ++i) {
        double a = kSelectorAngles[i] * std::numbers::pi / 180;
        double dx = std::cos(a), dy = -std::sin(a);
        thick_line(c, k.cx + dx * 15, k.cy + dy * 15, k.cx + dx * 18.5, k.cy + dy * 18.5, 1.6, ink);
    }
}

// ---------------------------------------------------------------- lettering

// A 5 x 5 arrow, pointing up or down, with its top-left corner at (x, y).
void draw_arrow(Canvas &c, int x, int y, bool up, Rgb ink) {
    static const char *const kUp[5] = {"  #  ", " ### ", "# # #", "  #  ", "  #  "};
    for (int r = 0; r < 5; ++r)
        for (int col = 0; col < 5; ++col)
            if (kUp[up ? r : 4 - r][col] == '#') c.set(x + col, y + r, ink);
}

void letter_panel(Canvas &c, const Ink &ink, bool overlay) {
    // Course section.
    draw_text_centred(c, Face::Small, 51.5, 5, "CRS", ink.print);

    // Navigation display controls. The mode selector's labels read, from
    // the left: MAP and VOR of the rose display, then MAP and VOR of the arc
    // display, then PLAN.
    draw_text_centred(c, Face::Small, 107.5, 57, "MAP", ink.print);
    draw_text_centred(c, Face::Small, 110, 49, "ROSE", ink.print);
    draw_text_centred(c, Face::Small, 109.5, 41, "VOR", ink.print);
    draw_text_centred(c, Face::Small, 135, 32, "MAP", ink.print);
    draw_text_centred(c, Face::Small, 152, 33, "ARC", ink.print);
    draw_text_centred(c, Face::Small, 161, 42, "VOR", ink.print);
    draw_text_centred(c, Face::Small, 165, 58, "PLAN", ink.print);
    selector_ticks(c, kModeSelector, 5, ink.print);

    static const char *const kRanges[6] = {"10", "20", "40", "80", "160", "320"};
    static const double kRangeRadius[6] = {23, 24, 23, 24, 25.5, 25.5};
    for (int i = 0; i < 6; ++i) {
        double a = kSelectorAngles[i] * std::numbers::pi / 180;
        draw_text_centred(c, Face::Small, kRangeSelector.cx + std::cos(a) * kRangeRadius[i],
                          kRangeSelector.cy - std::sin(a) * kRangeRadius[i], kRanges[i], ink.print);
    }
    selector_ticks(c, kRangeSelector, 6, ink.print);

    for (const Knob *lever : {&kLeftLever, &kRightLever}) {
        draw_text_centred(c, Face::Small, lever->cx - 23, lever->cy, "ADF", ink.print);
        draw_text_centred(c, Face::Small, lever->cx + 23.5, lever->cy, "VOR", ink.print);
        draw_text_centred(c, Face::Small, lever->cx, lever->cy + 11.5, "OFF", ink.print);
    }

    // Autopilot section: the labels of the display strip.
    draw_text(c, Face::Small, 316, 7, "SPD", ink.display);
    draw_text(c, Face::Small, 331, 7, "MACH", ink.display);
    draw_text_centred(c, Face::Small, 401.5, 9, "HDG", ink.display);
    draw_text_centred(c, Face::Small, 452, 11, "HDG TRK", ink.display);
    draw_text_centred(c, Face::Small, 452, 21, "V/S FPM", ink.display);
    draw_text_centred(c, Face::Small, 566.5, 9, "ALT", ink.display);
    draw_text_centred(c, Face::Small, 644.5, 9, "V/S", ink.display);

    // Autopilot section: the panel's print.
    draw_text_centred(c, Face::Small, 287, 27, "SPD", ink.print);
    draw_text_centred(c, Face::Small, 287, 33, "MACH", ink.print);
    draw_text_centred(c, Face::Small, 470, 44, "YD", ink.print);
    draw_text_centred(c, Face::Small, 550.5, 37, "100", ink.print);
    draw_text_centred(c, Face::Small, 579.5, 37, "1000", ink.print);
    draw_text_centred(c, Face::Small, 616, 45, "PUSH TO", ink.print);
    draw_text_centred(c, Face::Small, 618, 51, "LEVEL", ink.print);
    draw_text_centred(c, Face::Small, 622, 57, "OFF", ink.print);
    draw_text_centred(c, Face::Small, 676, 41, "UP", ink.print);
    draw_text_centred(c, Face::Small, 676, 62, "DN", ink.print);
    draw_arrow(c, 674, 33, true, ink.print);
    draw_arrow(c, 674, 66, false, ink.print);
    draw_text_centred(c, Face::Small, 598, 82, "METRIC", ink.print);
    draw_text_centred(c, Face::Small, 598, 88, "ALT", ink.print);

    for (int i = 0; i < int(std::size(kButtons)); ++i) {
        const LitButton &b = kButtons[i];
        const char *legend = b.legend;
        if (overlay && i == kFirstOverlayButton) {
            Box legend_area{b.box.x + 2, b.light_y + 6, b.box.w - 4, b.box.bottom() - 1 - (b.light_y + 6)};
            fill_box(c, legend_area, kCapFace);
            legend = "WXR";
        }
        letter_button(c, b, legend, ink.caps);
    }
}

}  // namespace

// ---------------------------------------------------------------- face, overlay

Canvas draw_panel_face() {
    Canvas c(kPanelWidth, kPanelHeight);
    gradient_box(c, {0, 0, kPanelWidth, kPanelHeight}, kFaceTop, kFaceBottom);
    for (int i = 0; i < 2; ++i) {
        hline(c, i, kPanelWidth - 1 - i, i, kFaceLight);
        vline(c, i, i, kPanelHeight - 1 - i, kFaceLight);
        hline(c, i, kPanelWidth - 1 - i, kPanelHeight - 1 - i, kFaceDark);
        vline(c, kPanelWidth - 1 - i, i, kPanelHeight - 1 - i, kFaceDark);
    }
    engraved_vline(c, 89, 4, kPanelHeight - 5);
    engraved_vline(c, 266, 4, kPanelHeight - 5);

    sunken_window(c, kCourseWindow);
    sunken_window(c, kDisplayStrip);
    fill_box(c, kStripDivider, {196, 194, 184});

    for (const LitButton &b : kButtons) draw_button(c, b);
    for (const Knob *k : {&kCourseKnob, &kSpeedKnob, &kHeadingKnob, &kAltitudeKnob,
                          &kVerticalSpeedKnob})
        draw_turning_knob(c, *k);
    for (const Knob *k : {&kSpeedMachButton, &kYawDamperButton, &kMetricAltButton})
        draw_round_button(c, *k);

    // Beds of the selectors and levers, under their icons.
    for (const Knob *k : {&kModeSelector, &kRangeSelector}) {
        fill_disc(c, k->cx + 1, k->cy + 1, k->r + 1.5, kFaceDark);
        ring(c, k->cx, k->cy, k->r + 0.5, k->r + 1.5, {58, 62, 68});
    }
    for (const Knob *k : {&kLeftLever, &kRightLever}) {
        Box slot{int(k->cx) - 10, int(k->cy) - 2, 22, 5};
        bevel_box(c, slot, {26, 28, 31}, kFaceLight, kFaceDark, 1, true);
    }

    draw_screw(c, 7, 7);
    draw_screw(c, 699, 7);
    draw_screw(c, 7, 100);
    draw_screw(c, 699, 100);

    letter_panel(c, kPrinted, false);
    return c;
}

Canvas draw_panel_legends() {
    Canvas c(kPanelWidth, kPanelHeight, kBlack);
    letter_panel(c, kLit, true);
    return c;
}

// ---------------------------------------------------------------- icons

Canvas draw_light(int state) {
    static const Rgb kStates[3] = {kLightYellow, kBlack, kLightAmber};
    return Canvas(kLightSize.w, kLightSize.h, kStates[state]);
}

Canvas draw_selector_knob(int position) {
    Canvas c(kKnobSize.w, kKnobSize.h, kBlack);
    const double cx = 19.5, cy = 19.5;
    double a = kSelectorAngles[position] * std::numbers::pi / 180;
    double dx = std::cos(a), dy = -std::sin(a);
    shaded_disc(c, cx, cy, 13.5, {50, 54, 59}, 0.5);
    ring(c, cx, cy, 12.9, 13.5, {24, 26, 29});
    // The grip: a bar across the knob along the pointer, with a white index
    // line on its pointing half.
    thick_line(c, cx - dx * 11, cy - dy * 11, cx + dx * 11, cy + dy * 11, 9.5, {30, 32, 36});
    thick_line(c, cx - dx * 10.5, cy - dy * 10.5, cx + dx * 10.5, cy + dy * 10.5, 8, {88, 93, 100});
    thick_line(c, cx - dx * 10 - dy * 2, cy - dy * 10 + dx * 2, cx + dx * 10 - dy * 2,
               cy + dy * 10 + dx * 2, 2, {112, 118, 126});  // sheen along one side
    thick_line(c, cx + dx * 1.5, cy + dy * 1.5, cx + dx * 10.5, cy + dy * 10.5, 1.8, {240, 240, 232});
    return c;
}

Canvas draw_lever(int state) {
    Canvas c(kLeverSize.w, kLeverSize.h, kBlack);
    const double px = 14.5, py = 5.5;
    double tip = state == 0 ? 3.5 : 25.5;
    thick_line(c, px, py + 0.8, tip, py + 0.8, 3.2, {40, 42, 46});  // shadow
    thick_line(c, px, py, tip, py, 3.0, {176, 180, 186});
    shaded_disc(c, tip, py, 2.9, {214, 218, 222}, 0.5);
    shaded_disc(c, px, py, 3.6, {120, 124, 130}, 0.5);
    return c;
}

Canvas draw_yaw_damper(int state) {
    Canvas c(kYawDamperSize.w, kYawDamperSize.h, kBlack);
    if (state == 0) draw_text(c, Face::Large, 2, 2, "Y/D", kLightYellow, true);
    return c;
}
