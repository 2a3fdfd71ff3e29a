// Drawing of the FMC bezel and its legend overlay. The bezel is a dark grey
// MCDU face with a recessed screen, bevelled keys and corner screws; the
// overlay repeats every legend and key mark, and outlines every key, in the
// lit legend colour on black (black being transparent when drawn over).
#include "fmc_art.h"

#include "font.h"

const Box kFmcLineKeys[12] = {
    {5, 36, 23, 15},   {5, 66, 23, 15},   {5, 96, 23, 15},   {5, 126, 23, 15},
    {5, 156, 23, 15},  {5, 186, 23, 15},  {252, 36, 23, 15}, {252, 66, 23, 15},
    {252, 96, 23, 15}, {252, 126, 23, 15}, {252, 156, 23, 15}, {252, 186, 23, 15},
};

const FmcKey kFmcFunctionKeys[11] = {
    {"MENU", "", {29, 225, 32, 19}, true},
    {"RTE", "", {67, 225, 32, 19}, true},
    {"LEGS", "", {105, 225, 32, 19}, true},
    {"PREV", "PAGE", {143, 225, 32, 19}, true},
    {"NEXT", "PAGE", {181, 225, 32, 19}, true},
    {"PROG", "", {29, 251, 32, 19}, true},
    {"EXEC", "", {67, 251, 32, 19}, true},
    {"", "", {105, 251, 32, 19}, false},
    {"", "", {143, 251, 32, 19}, false},
    {"", "", {181, 251, 32, 19}, false},
    {"", "", {219, 251, 32, 19}, false},
};

namespace {

const Rgb kPanelTop{94, 98, 102};
const Rgb kPanelBottom{72, 76, 80};
const Rgb kPanelLight{140, 144, 148};
const Rgb kPanelDark{34, 36, 38};
const Rgb kKeyFace{56, 59, 62};
const Rgb kKeyLight{138, 142, 146};
const Rgb kKeyDark{22, 23, 25};
const Rgb kKeyShadow{44, 46, 49};
const Rgb kPrintedLegend{200, 206, 203};

// Legends, key marks and (on the overlay) key outlines, in one colour.
void letter_keys(Canvas &c, Rgb colour, bool outlines) {
    for (const Box &k : kFmcLineKeys) {
        // The line-select mark: a short bar across the key, level with the
        // data line that the key selects.
        int y = k.y + k.h / 2;
        hline(c, k.x + 6, k.right() - 6, y, colour);
        if (outlines) outline_box(c, k, colour);
    }
    for (const FmcKey &k : kFmcFunctionKeys) {
        if (outlines) outline_box(c, k.box, colour);
        if (k.line2[0] == '\0') {
            draw_text_centred(c, Face::Large, k.box.cx(), k.box.cy(), k.line1, colour);
        } else {
            draw_text_centred(c, Face::Large, k.box.cx(), k.box.cy() - 4, k.line1, colour);
            draw_text_centred(c, Face::Large, k.box.cx(), k.box.cy() + 4, k.line2, colour);
        }
    }
}

void draw_key(Canvas &c, Box b) {
    // A soft shadow below and to the right, then the bevelled cap.
    hline(c, b.x + 1, b.right() + 1, b.bottom() + 1, kKeyShadow);
    vline(c, b.right() + 1, b.y + 1, b.bottom() + 1, kKeyShadow);
    bevel_box(c, b, kKeyFace, kKeyLight, kKeyDark, 2);
    // A slight sheen on the upper half of the cap.
    Box top{b.x + 2, b.y + 2, b.w - 4, (b.h - 4) / 2};
    gradient_box(c, top, mix(kKeyFace, kKeyLight, 0.18), kKeyFace);
}

void draw_screw(Canvas &c, double cx, double cy) {
    fill_disc(c, cx + 0.7, cy + 0.7, 3.6, kPanelDark);
    shaded_disc(c, cx, cy, 3.4, {150, 154, 158}, 0.45);
    thick_line(c, cx - 2.2, cy + 2.2, cx + 2.2, cy - 2.2, 1.0, {60, 62, 66});
}

}  // namespace

Canvas draw_fmc_bezel() {
    Canvas c(kFmcSize, kFmcSize);
    gradient_box(c, {0, 0, kFmcSize, kFmcSize}, kPanelTop, kPanelBottom);
    // Raised outer edge of the unit.
    for (int i = 0; i < 2; ++i) {
        hline(c, i, kFmcSize - 1 - i, i, kPanelLight);
        vline(c, i, i, kFmcSize - 1 - i, kPanelLight);
        hline(c, i, kFmcSize - 1 - i, kFmcSize - 1 - i, kPanelDark);
        vline(c, kFmcSize - 1 - i, i, kFmcSize - 1 - i, kPanelDark);
    }
    // The screen sits two pixels deep in the bezel.
    Box well{kFmcScreen.x - 2, kFmcScreen.y - 2, kFmcScreen.w + 4, kFmcScreen.h + 4};
    bevel_box(c, well, {20, 21, 22}, {150, 154, 158}, {24, 25, 27}, 2, true);
    fill_box(c, kFmcScreen, kFmcScreenColour);

    for (const Box &k : kFmcLineKeys) draw_key(c, k);
    for (const FmcKey &k : kFmcFunctionKeys) draw_key(c, k.box);
    letter_keys(c, kPrintedLegend, false);

    draw_screw(c, 14, 14);
    draw_screw(c, 265, 14);
    draw_screw(c, 14, 213);
    draw_screw(c, 265, 213);
    draw_screw(c, 265, 236);
    return c;
}

Canvas draw_fmc_legends() {
    Canvas c(kFmcSize, kFmcSize, kBlack);
    letter_keys(c, kFmcLegendColour, true);
    return c;
}
