// Drawing primitives over AGG (see canvas.h). Owns the bitmap being drawn,
// the clip rectangle, and AGG's rasterizer and scanline. Only AGG's headers
// are used (no part of its library), so that the Windows build needs nothing
// but the headers. Lines are drawn as thin filled quadrilaterals; the
// rasterizer's non-zero rule joins a polyline's pieces into one shape.
#include "display/canvas.h"

#include <cmath>
#include <cstring>

#include "agg_pixfmt_rgba.h"
#include "agg_rasterizer_scanline_aa.h"
#include "agg_renderer_base.h"
#include "agg_renderer_scanline.h"
#include "agg_rendering_buffer.h"
#include "agg_scanline_u.h"
#include "display/glyphs.h"

static agg::rendering_buffer Buffer;
static agg::rasterizer_scanline_aa<> Rasterizer;
static agg::scanline_u8 Scanline;
static struct {
    uint32_t *pixels;
    int width, height, pitch;
    int clip[4];
} Target = {nullptr, 0, 0, 0, {0, 0, 0, 0}};

static agg::rgba8 agg_colour(uint32_t c) { return agg::rgba8(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF, 255); }

bool CanvasBegin(uint32_t *pixels, int width, int height, int pitch)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || pitch < width * 4)
        return false;
    Target.pixels = pixels;
    Target.width = width;
    Target.height = height;
    Target.pitch = pitch;
    Buffer.attach((unsigned char *)pixels, (unsigned)width, (unsigned)height, pitch);
    CanvasNoClip();
    return true;
}

void CanvasClip(int x0, int y0, int x1, int y1)
{
    Target.clip[0] = x0 > 0 ? x0 : 0;
    Target.clip[1] = y0 > 0 ? y0 : 0;
    Target.clip[2] = x1 < Target.width ? x1 : Target.width;
    Target.clip[3] = y1 < Target.height ? y1 : Target.height;
    // The rasterizer cuts shapes at the clip too, so that a leg reaching
    // hundreds of miles off the picture costs no more than its visible part.
    Rasterizer.clip_box(Target.clip[0] - 1.0, Target.clip[1] - 1.0, Target.clip[2] + 1.0, Target.clip[3] + 1.0);
}

void CanvasNoClip(void) { CanvasClip(0, 0, Target.width, Target.height); }

void CanvasClear(uint32_t colour)
{
    if (Target.height <= 0)
        return;
    // The first row pixel by pixel, the others copied from it.
    uint32_t *first = Target.pixels;
    for (int x = 0; x < Target.width; ++x)
        first[x] = 0xFF000000u | colour;
    for (int y = 1; y < Target.height; ++y)
        memcpy((unsigned char *)Target.pixels + (size_t)y * (size_t)Target.pitch, first,
               (size_t)Target.width * sizeof(uint32_t));
}

// Renders what the rasterizer holds in one colour, inside the clip.
static void render(uint32_t colour)
{
    typedef agg::pixfmt_bgra32 PixelFormat;
    PixelFormat format(Buffer);
    agg::renderer_base<PixelFormat> base(format);
    base.clip_box(Target.clip[0], Target.clip[1], Target.clip[2] - 1, Target.clip[3] - 1);
    agg::render_scanlines_aa_solid(Rasterizer, Scanline, base, agg_colour(colour));
    Rasterizer.reset();
}

// Adds a segment as a quadrilateral `width` wide.
static void add_segment(double x0, double y0, double x1, double y1, double width)
{
    double dx = x1 - x0, dy = y1 - y0;
    double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 1e-9) || !std::isfinite(length))
        return;
    double nx = -dy / length * width / 2.0, ny = dx / length * width / 2.0;
    // Half a width longer at each end, so that the pieces of a polyline meet.
    double ex = dx / length * width / 2.0, ey = dy / length * width / 2.0;
    // Every piece wound the same way, so that overlaps stay filled.
    Rasterizer.move_to_d(x0 - ex + nx, y0 - ey + ny);
    Rasterizer.line_to_d(x1 + ex + nx, y1 + ey + ny);
    Rasterizer.line_to_d(x1 + ex - nx, y1 + ey - ny);
    Rasterizer.line_to_d(x0 - ex - nx, y0 - ey - ny);
    Rasterizer.close_polygon();
}

void CanvasLine(double x0, double y0, double x1, double y1, double width, uint32_t colour)
{
    Rasterizer.filling_rule(agg::fill_non_zero);
    add_segment(x0, y0, x1, y1, width);
    render(colour);
}

void CanvasOutline(const double *xy, int count, double width, uint32_t colour)
{
    Rasterizer.filling_rule(agg::fill_non_zero);
    for (int i = 0; i < count; ++i) {
        int j = (i + 1) % count;
        add_segment(xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1], width);
    }
    render(colour);
}

void CanvasFill(const double *xy, int count, uint32_t colour)
{
    if (count < 3)
        return;
    Rasterizer.filling_rule(agg::fill_non_zero);
    Rasterizer.move_to_d(xy[0], xy[1]);
    for (int i = 1; i < count; ++i)
        Rasterizer.line_to_d(xy[2 * i], xy[2 * i + 1]);
    Rasterizer.close_polygon();
    render(colour);
}

void CanvasArc(double cx, double cy, double radius, double fromDegrees, double toDegrees,
               double width, uint32_t colour)
{
    const double step = 2.0; // degrees a piece
    int pieces = (int)std::ceil(std::fabs(toDegrees - fromDegrees) / step);
    if (pieces < 1 || pieces > 720 || !(radius > 0.0))
        return;
    // One band: along the outer edge and back along the inner one, so that
    // the rasterizer meets each pixel once (pieces that overlap at their
    // joins cost it several times as much).
    Rasterizer.filling_rule(agg::fill_non_zero);
    double d = (toDegrees - fromDegrees) / pieces;
    double outer = radius + width / 2.0, inner = radius > width / 2.0 ? radius - width / 2.0 : 0.0;
    for (int i = 0; i <= pieces; ++i) {
        double a = (fromDegrees + d * i) * 3.14159265358979 / 180.0;
        double x = cx + outer * std::sin(a), y = cy - outer * std::cos(a);
        if (i == 0)
            Rasterizer.move_to_d(x, y);
        else
            Rasterizer.line_to_d(x, y);
    }
    for (int i = pieces; i >= 0; --i) {
        double a = (fromDegrees + d * i) * 3.14159265358979 / 180.0;
        Rasterizer.line_to_d(cx + inner * std::sin(a), cy - inner * std::cos(a));
    }
    Rasterizer.close_polygon();
    render(colour);
}

// Mixes `colour` over a pixel with coverage 0..255.
static void blend(int x, int y, uint32_t colour, unsigned coverage)
{
    if (x < Target.clip[0] || y < Target.clip[1] || x >= Target.clip[2] || y >= Target.clip[3])
        return;
    uint32_t *p = (uint32_t *)((unsigned char *)Target.pixels + (size_t)y * (size_t)Target.pitch) + x;
    uint32_t old = *p, mixed = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned a = old >> shift & 0xFF, b = colour >> shift & 0xFF;
        mixed |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
    }
    *p = mixed;
}

void CanvasText(double x, double y, const char *text, int size, int align, uint32_t colour)
{
    if (text == nullptr)
        return;
    int width = 0;
    for (const char *c = text; *c != '\0'; ++c) {
        const NdGlyph *g = GlyphOf(size, (unsigned char)*c);
        if (g != nullptr)
            width += g->advance;
    }
    int pen = (int)std::lround(x);
    if (align == ND_ALIGN_CENTRE)
        pen -= width / 2;
    else if (align == ND_ALIGN_RIGHT)
        pen -= width;
    int base = (int)std::lround(y);
    for (const char *c = text; *c != '\0'; ++c) {
        const NdGlyph *g = GlyphOf(size, (unsigned char)*c);
        if (g == nullptr)
            continue;
        for (int gy = 0; g->coverage != nullptr && gy < g->height; ++gy)
            for (int gx = 0; gx < g->width; ++gx) {
                unsigned coverage = g->coverage[gy * g->width + gx];
                if (coverage != 0)
                    blend(pen + g->left + gx, base + g->top + gy, colour, coverage);
            }
        pen += g->advance;
    }
}
