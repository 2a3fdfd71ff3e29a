// The glyph cache (see glyphs.h). Owns the coverage atlas and the glyph
// table, both static; built at the first text drawn, never again.
// stb_truetype allocates while it rasterises, so the cache is made whole at
// that first call and nothing is allocated for text after it.
#include "display/glyphs.h"

#include <cstring>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"

extern const unsigned char NdEmbeddedFont[];
extern const unsigned long NdEmbeddedFontSize;

#define FIRST_CHAR 32
#define CHAR_COUNT 95
#define ATLAS_SIZE (160 * 1024)

static const float PixelHeights[2] = {15.0f, 19.0f};

static struct {
    bool built;
    bool usable;
    NdGlyph glyphs[2][CHAR_COUNT];
    uint8_t atlas[ATLAS_SIZE];
} Cache = {};

static void build(void)
{
    Cache.built = true;
    stbtt_fontinfo font;
    if (!stbtt_InitFont(&font, NdEmbeddedFont, stbtt_GetFontOffsetForIndex(NdEmbeddedFont, 0)))
        return;
    size_t used = 0;
    for (int s = 0; s < 2; ++s) {
        float scale = stbtt_ScaleForPixelHeight(&font, PixelHeights[s]);
        for (int i = 0; i < CHAR_COUNT; ++i) {
            int c = FIRST_CHAR + i;
            NdGlyph &g = Cache.glyphs[s][i];
            int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
            stbtt_GetCodepointBitmapBox(&font, c, scale, scale, &x0, &y0, &x1, &y1);
            g.advance = (int16_t)(advance * scale + 0.5f);
            g.left = (int16_t)x0;
            g.top = (int16_t)y0;
            int w = x1 - x0, h = y1 - y0;
            if (w <= 0 || h <= 0 || used + (size_t)w * (size_t)h > ATLAS_SIZE)
                continue;
            g.width = (int16_t)w;
            g.height = (int16_t)h;
            stbtt_MakeCodepointBitmap(&font, Cache.atlas + used, w, h, w, scale, scale, c);
            g.coverage = Cache.atlas + used;
            used += (size_t)w * (size_t)h;
        }
    }
    Cache.usable = true;
}

const NdGlyph *GlyphOf(int size, unsigned char c)
{
    if (!Cache.built)
        build();
    if (!Cache.usable || size < 0 || size > 1 || c < FIRST_CHAR || c >= FIRST_CHAR + CHAR_COUNT)
        return nullptr;
    return &Cache.glyphs[size][c - FIRST_CHAR];
}
