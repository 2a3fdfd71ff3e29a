// The display's element tree and mouse table (tables.cpp).
#pragma once

#include <cstdint>

#include "host/gauge_abi.h"

// The bitmap the host made for the display, or null before install or
// when the host made none.
HostImage *NdDisplayImage(void);
// Tells the host the bitmap holds a new picture: it plots it at its next draw.
void NdDisplayDrawn(void);
// A click on a lower corner (frame_work.cpp): the PLAN centre steps back
// (-1) or on (+1) and the picture is drawn again at the next update.
void NdCornerClicked(int32_t step);
