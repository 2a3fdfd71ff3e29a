// Text in the monospace stand-in for "Courier New" (Liberation Mono,
// embedded in simhost): one line of Windows-1252 characters drawn into a
// box of a Canvas at a size chosen so that the line's character count fits
// the box. State: the font, parsed once on first use.
#pragma once

#include <cstdint>
#include <string>

#include "simhost/canvas.h"

struct TextLayout {
    int64_t x, y, width, height; // the box, in canvas pixels
    uint32_t columns;            // the element's text length: the font is sized to fit it
    bool centreX, centreY;
    uint32_t colour;             // 0x00RRGGBB
    uint32_t highlightColour;
    int highlightStart, highlightEnd; // a character span; empty when start >= end
};

// The Unicode code point of a Windows-1252 character (0 for the unused ones).
uint32_t CodePointOf1252(unsigned char c);

// Draws the highlight span and then the characters; nothing outside the box.
void DrawTextLine(Canvas &canvas, const TextLayout &layout, const std::string &text);

// False when the embedded font cannot be read (simhost's build is broken).
bool TextFontReady();
