// Drawing text lines with stb_truetype over the embedded Liberation Mono.
// State: the parsed font (read once, then only read).
#include "simhost/text_font.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "stb_truetype.h"

extern const unsigned char EmbeddedFont[];
extern const unsigned long EmbeddedFontSize;

// Vertical metrics come from the font, and the advance of 'M' serves as the width of every cell,
// which holds for a monospace font; all three are in font units.
struct FontState {
    bool ready = false;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, advance = 0; // font units
};

static const FontState &font()
{
    // The static local is parsed once, on the first call; if the parse fails, ready stays false
    // and every later draw returns at once.
    static FontState state = [] {
        FontState s;
        if (stbtt_InitFont(&s.info, EmbeddedFont, stbtt_GetFontOffsetForIndex(EmbeddedFont, 0)) == 0)
            return s;
        int lineGap = 0, bearing = 0;
        stbtt_GetFontVMetrics(&s.info, &s.ascent, &s.descent, &lineGap);
        stbtt_GetCodepointHMetrics(&s.info, 'M', &s.advance, &bearing);
        // Both checks guard the divisions in DrawTextLine: advance and ascent minus descent each
        // divide the box's size.
        s.ready = s.advance > 0 && s.ascent > s.descent;
        return s;
    }();
    return state;
}

bool TextFontReady() { return font().ready; }

uint32_t CodePointOf1252(unsigned char c)
{
    // 0x80 to 0x9F differ from Latin-1; the rest is the same code point.
    static const uint16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (c >= 0x80 && c <= 0x9F)
        return high[c - 0x80];
    return c;
}

void DrawTextLine(Canvas &canvas, const TextLayout &layout, const std::string &text)
{
    const FontState &f = font();
    if (!f.ready || layout.width <= 0 || layout.height <= 0)
        return;
    // Zero columns is treated as one so the width fit never divides by zero.
    uint32_t columns = std::max<uint32_t>(layout.columns, 1);
    float lineUnits = (float)(f.ascent - f.descent);
    // The smaller of the two fits wins. For example, with an advance of 600 units and a line of
    // 1500 units, a 120 by 30 box for 10 columns gives min(120/6000, 30/1500), so 0.02.
    float scale = std::min((float)layout.width / ((float)columns * (float)f.advance),
                           (float)layout.height / lineUnits);
    float cell = (float)f.advance * scale;
    float lineHeight = lineUnits * scale;
    float left = (float)layout.x;
    if (layout.centreX)
        left += ((float)layout.width - cell * (float)text.size()) / 2.0f;
    float top = (float)layout.y;
    if (layout.centreY)
        top += ((float)layout.height - lineHeight) / 2.0f;
    int baseline = (int)std::lround(top + (float)f.ascent * scale);

    int64_t boxRight = layout.x + layout.width, boxBottom = layout.y + layout.height;
    auto inBox = [&](int64_t px, int64_t py) {
        return px >= layout.x && px < boxRight && py >= layout.y && py < boxBottom;
    };

    // The highlight covers whole character cells, the line's full height.
    int start = std::max(layout.highlightStart, 0);
    // A negative start becomes 0, and the end is capped at whichever is larger, the columns or the
    // text length.
    int end = std::min<int64_t>(layout.highlightEnd, std::max<size_t>(columns, text.size()));
    for (int i = start; i < end; ++i) {
        int64_t x0 = (int64_t)std::lround(left + cell * (float)i);
        int64_t x1 = (int64_t)std::lround(left + cell * (float)(i + 1));
        for (int64_t py = layout.y; py < boxBottom; ++py)
            for (int64_t px = x0; px < x1; ++px)
                if (inBox(px, py))
                    canvas.Set((int)px, (int)py, layout.highlightColour);
    }

    std::vector<unsigned char> glyph;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = CodePointOf1252((unsigned char)text[i]);
        // Spaces, control bytes and unused 1252 slots (code 0) draw nothing but still take their
        // cell, because the pen position comes from index i.
        if (code <= 0x20)
            continue;
        float penX = left + cell * (float)i;
        // The fractional part of the pen position goes to stb as a subpixel shift, so the bitmap
        // can be placed at the whole pixel floor(penX).
        float shift = penX - std::floor(penX);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(&f.info, (int)code, scale, scale, shift, 0, &x0, &y0, &x1,
                                            &y1);
        int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0)
            continue;
        // The buffer is cleared and reused for each glyph rather than allocated anew.
        glyph.assign((size_t)w * (size_t)h, 0);
        stbtt_MakeCodepointBitmapSubpixel(&f.info, glyph.data(), w, h, w, scale, scale, shift, 0,
                                          (int)code);
        int64_t originX = (int64_t)std::floor(penX) + x0;
        int64_t originY = (int64_t)baseline + y0;
        for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < w; ++gx) {
                int64_t px = originX + gx, py = originY + gy;
                if (inBox(px, py))
                    canvas.Blend((int)px, (int)py, layout.colour, glyph[(size_t)gy * (size_t)w + (size_t)gx]);
            }
    }
}
