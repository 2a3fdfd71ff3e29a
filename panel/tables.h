// The panel's element records that its value routines write through: the
// five text windows (defined with the rest of the element list).
#pragma once

#include "host/gauge_abi.h"

extern TextElement HdgWindow;
extern TextElement AltWindow;
extern TextElement SpdWindow;
extern TextElement VsWindow;
extern TextElement CourseWindow;
