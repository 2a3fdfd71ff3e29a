// A loaded gauge's picture: its scene (background, children in order, the
// text as last rendered, each icon's picture for its last state) drawn with
// the library's own bitmaps. No state beyond one call.
#pragma once

#include <string>

#include "simhost/render.h"

class Gauge;

Scene SceneOf(const Gauge &gauge);

// Draws the gauge. False, with the reason in `error`, when a bitmap of the
// library is malformed. A missing bitmap is not drawn (a missing background
// is grey).
bool RenderGauge(const Gauge &gauge, int scale, Canvas *out, std::string *error);

// Draws the gauge and writes it as PNG. False, with the reason in `error`,
// when a bitmap of the library is malformed or the file cannot be written.
// A missing bitmap is not drawn (a missing background is grey).
bool WriteGaugePng(const Gauge &gauge, const std::string &path, int scale, std::string *error);
