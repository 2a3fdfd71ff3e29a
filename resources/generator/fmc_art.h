// Artwork of the NavComputer gauge (280 x 280): the bezel bitmap with its
// screen, line-select keys and function keys, and the legend overlay that
// lies exactly over it. The key boxes here are the boxes the gauge's mouse
// table declares, so that every drawn key is where a click finds it.
#pragma once

#include "canvas.h"

constexpr int kFmcSize = 280;

// Near-black screen, x 30 to 249 and y 6 to 219.
constexpr Box kFmcScreen{30, 6, 220, 214};
constexpr Rgb kFmcScreenColour{8, 8, 8};
// Colour of every lit mark of the overlay: legends, key outlines, key marks.
constexpr Rgb kFmcLegendColour{219, 232, 227};

struct FmcKey {
    const char *line1;  // legend, upper line (empty for a blank key)
    const char *line2;  // second legend line, or empty
    Box box;
    bool clickable;     // has a mouse area
};

// Line-select keys L1..L6 then R1..R6, level with data lines 2, 4, ..., 12.
extern const Box kFmcLineKeys[12];
// Upper row MENU, RTE, LEGS, PREV PAGE, NEXT PAGE; lower row PROG, EXEC and
// four blank keys.
extern const FmcKey kFmcFunctionKeys[11];

Canvas draw_fmc_bezel();    // bitmap 1000
Canvas draw_fmc_legends();  // bitmap 1500
