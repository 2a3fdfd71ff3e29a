// The display's picture, drawn layer by layer into its bitmap from
// NdSettings, NdInputs and NdPlan: compass and range rings, the route or the
// VOR course, the aircraft and its bugs, the data corners and the flags.
#pragma once

#include <cstdint>

// Draws the whole picture; false when there is no bitmap to draw into.
bool NdDrawPicture(uint32_t *pixels, int width, int height, int pitch);
