// The glyph cache: the printable ASCII characters of the embedded Liberation
// Sans, rasterised once with stb_truetype at the display's two text sizes.
#pragma once

#include <cstdint>

struct NdGlyph {
    int16_t width, height;   // of the coverage bitmap
    int16_t left, top;       // from the pen position on the baseline
    int16_t advance;         // pixels to the next pen position
    const uint8_t *coverage; // width x height, 0..255, or null for none
};

// The glyph of a character at a size (NdTextSize), or null for characters
// outside 32..126 or when the font could not be read. Builds the cache on
// its first call.
const NdGlyph *GlyphOf(int size, unsigned char c);
