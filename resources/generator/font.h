// The two bitmap fonts the legends are lettered in: a 5 x 7 face for key and
// button legends and a 3 x 5 face for the small print of the panel. Glyphs are
// upper-case letters, digits, '/', '.', '-' and the blank; a character
// without a glyph is drawn as a blank.
#pragma once

#include <string>
#include <string_view>

#include "canvas.h"

enum class Face { Large, Small };

// Empty when every glyph's rows are of one width, otherwise the first
// malformed glyph; a malformed glyph would smear every legend it is in.
std::string check_fonts();

int text_width(Face face, std::string_view text);
int text_height(Face face);
// Draws text with its top-left corner at (x, y), one pixel between glyphs.
// With bold, every glyph is drawn twice, one pixel apart.
void draw_text(Canvas &c, Face face, int x, int y, std::string_view text, Rgb colour,
               bool bold = false);
// Centres the text on the point (cx, cy), rounding to whole pixels.
void draw_text_centred(Canvas &c, Face face, double cx, double cy, std::string_view text,
                       Rgb colour);
