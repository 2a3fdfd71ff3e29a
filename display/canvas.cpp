// Drawing primitives over AGG (see canvas.h). Owns the bitmap being drawn,
// the clip rectangle, and AGG's rasterizer and scanline. Only AGG's headers
// are used (no part of its library), so that the Windows build needs nothing
// but the headers. Lines are drawn as thin filled quadrilaterals; the
// rasterizer's non-zero rule joins a polyline's pieces into one shape.
#include "display/canvas.h"

#include <cmath>
#include <cstring>

#include "agg_pixfmt_gray.h"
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
static void add_segment(agg::rasterizer_scanline_aa<> &r, double x0, double y0, double x1, double y1, double width)
{
    double dx = x1 - x0, dy = y1 - y0;
    double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 1e-9) || !std::isfinite(length))
        return;
    double nx = -dy / length * width / 2.0, ny = dx / length * width / 2.0;
    // Half a width longer at each end, so that the pieces of a polyline meet.
    double ex = dx / length * width / 2.0, ey = dy / length * width / 2.0;
    // Every piece wound the same way, so that overlaps stay filled.
    r.move_to_d(x0 - ex + nx, y0 - ey + ny);
    r.line_to_d(x1 + ex + nx, y1 + ey + ny);
    r.line_to_d(x1 + ex - nx, y1 + ey - ny);
    r.line_to_d(x0 - ex - nx, y0 - ey - ny);
    r.close_polygon();
}

void CanvasAddLine(double x0, double y0, double x1, double y1, double width)
{
    Rasterizer.filling_rule(agg::fill_non_zero);
    add_segment(Rasterizer, x0, y0, x1, y1, width);
}

void CanvasLine(double x0, double y0, double x1, double y1, double width, uint32_t colour)
{
    CanvasAddLine(x0, y0, x1, y1, width);
    render(colour);
}

// Adds the closed outline through `count` points as one band: the outline
// moved half a width out with mitred corners, and back the other way half a
// width in, so that the rasterizer meets each edge pixel once instead of
// once for each overlapping piece. False (nothing added) for a shape it
// cannot band: too many points, a corner sharper than about 60 degrees, or
// an edge shorter than the width.
static bool add_band(agg::rasterizer_scanline_aa<> &r, const double *xy, int count, double width)
{
    const int most = 8;
    if (count < 3 || count > most)
        return false;
    double half = width / 2.0;
    double normal[most][2];
    for (int i = 0; i < count; ++i) {
        int j = (i + 1) % count;
        double dx = xy[2 * j] - xy[2 * i], dy = xy[2 * j + 1] - xy[2 * i + 1];
        double length = std::sqrt(dx * dx + dy * dy);
        if (!std::isfinite(length) || length < 2.0 * width)
            return false;
        normal[i][0] = -dy / length;
        normal[i][1] = dx / length;
    }
    double miter[most][2];
    for (int i = 0; i < count; ++i) {
        const double *a = normal[(i + count - 1) % count], *b = normal[i];
        double join = 1.0 + a[0] * b[0] + a[1] * b[1];
        if (join < 0.5)
            return false;
        miter[i][0] = (a[0] + b[0]) / join * half;
        miter[i][1] = (a[1] + b[1]) / join * half;
    }
    r.move_to_d(xy[0] + miter[0][0], xy[1] + miter[0][1]);
    for (int i = 1; i < count; ++i)
        r.line_to_d(xy[2 * i] + miter[i][0], xy[2 * i + 1] + miter[i][1]);
    r.close_polygon();
    r.move_to_d(xy[0] - miter[0][0], xy[1] - miter[0][1]);
    for (int i = count - 1; i > 0; --i)
        r.line_to_d(xy[2 * i] - miter[i][0], xy[2 * i + 1] - miter[i][1]);
    r.close_polygon();
    return true;
}

static void add_outline(agg::rasterizer_scanline_aa<> &r, const double *xy, int count, double width)
{
    r.filling_rule(agg::fill_non_zero);
    if (!add_band(r, xy, count, width))
        for (int i = 0; i < count; ++i) {
            int j = (i + 1) % count;
            add_segment(r, xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1], width);
        }
}

void CanvasOutline(const double *xy, int count, double width, uint32_t colour)
{
    add_outline(Rasterizer, xy, count, width);
    render(colour);
}

void CanvasPaint(uint32_t colour) { render(colour); }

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

// Outlines stamped from masks (see CanvasStampOutline): each shape drawn
// once with AGG at every quarter-pixel offset into a coverage mask.
#define STAMP_SIDE 24   // pixels of a mask's side
#define STAMP_ORIGIN 11 // where the shape's 0,0 lies in its mask
#define STAMP_PHASES 4  // offsets a pixel, across and down
#define STAMP_SHAPES 4
#define STAMP_CORNERS 8
static struct {
    int count;
    double xy[2 * STAMP_CORNERS], width;
    unsigned char mask[STAMP_PHASES * STAMP_PHASES][STAMP_SIDE * STAMP_SIDE];
} Stamps[STAMP_SHAPES];
static int StampsMade = 0;
static agg::rasterizer_scanline_aa<> StampRasterizer;

// The stamp of a shape, made at its first use; null when the shape does
// not fit a mask or the table is full.
static const unsigned char (*stamp_of(const double *xy, int count, double width))[STAMP_SIDE * STAMP_SIDE]
{
    if (count < 3 || count > STAMP_CORNERS)
        return nullptr;
    for (int n = 0; n < StampsMade; ++n)
        if (Stamps[n].count == count && Stamps[n].width == width &&
            memcmp(Stamps[n].xy, xy, sizeof(double) * 2 * (size_t)count) == 0)
            return Stamps[n].mask;
    if (StampsMade == STAMP_SHAPES)
        return nullptr;
    double reach = STAMP_ORIGIN - 2.0 - width; // room left for the band and a pixel of blur
    for (int i = 0; i < 2 * count; ++i)
        if (!(std::fabs(xy[i]) <= reach))
            return nullptr;
    auto &stamp = Stamps[StampsMade++];
    stamp.count = count;
    memcpy(stamp.xy, xy, sizeof(double) * 2 * (size_t)count);
    stamp.width = width;
    for (int phase = 0; phase < STAMP_PHASES * STAMP_PHASES; ++phase) {
        unsigned char *mask = stamp.mask[phase];
        memset(mask, 0, STAMP_SIDE * STAMP_SIDE);
        agg::rendering_buffer buffer(mask, STAMP_SIDE, STAMP_SIDE, STAMP_SIDE);
        agg::pixfmt_gray8 format(buffer);
        agg::renderer_base<agg::pixfmt_gray8> base(format);
        double dx = STAMP_ORIGIN + (double)(phase % STAMP_PHASES) / STAMP_PHASES;
        double dy = STAMP_ORIGIN + (double)(phase / STAMP_PHASES) / STAMP_PHASES;
        double moved[2 * STAMP_CORNERS];
        for (int i = 0; i < count; ++i) {
            moved[2 * i] = xy[2 * i] + dx;
            moved[2 * i + 1] = xy[2 * i + 1] + dy;
        }
        // Drawn as CanvasOutline draws it, so that a stamp matches the shape
        // drawn in place at the same offset.
        add_outline(StampRasterizer, moved, count, width);
        agg::render_scanlines_aa_solid(StampRasterizer, Scanline, base, agg::gray8(255));
        StampRasterizer.reset();
    }
    return stamp.mask;
}

// Mixes `colour` over the pixels of a `width` x `height` coverage mask whose
// top left pixel goes to left, top.
static void blend_mask(int left, int top, const unsigned char *mask, int width, int height, uint32_t colour)
{
    if (left >= Target.clip[2] || top >= Target.clip[3] || left + width <= Target.clip[0] ||
        top + height <= Target.clip[1])
        return;
    for (int my = 0; my < height; ++my)
        for (int mx = 0; mx < width; ++mx) {
            unsigned coverage = mask[my * width + mx];
            if (coverage != 0)
                blend(left + mx, top + my, colour, coverage);
        }
}

void CanvasStampOutline(double x, double y, const double *xy, int count, double width, uint32_t colour)
{
    // A shape this small is nowhere near the picture so far out.
    if (!(std::fabs(x) <= 1e6) || !(std::fabs(y) <= 1e6) || count < 3 || count > STAMP_CORNERS)
        return;
    const unsigned char(*masks)[STAMP_SIDE * STAMP_SIDE] = stamp_of(xy, count, width);
    if (masks == nullptr) {
        double moved[2 * STAMP_CORNERS];
        for (int i = 0; i < count; ++i) {
            moved[2 * i] = xy[2 * i] + x;
            moved[2 * i + 1] = xy[2 * i + 1] + y;
        }
        CanvasOutline(moved, count, width, colour);
        return;
    }
    // The nearest quarter pixel.
    long qx = std::lround(x * STAMP_PHASES), qy = std::lround(y * STAMP_PHASES);
    long px = qx >= 0 ? qx / STAMP_PHASES : -((-qx + STAMP_PHASES - 1) / STAMP_PHASES);
    long py = qy >= 0 ? qy / STAMP_PHASES : -((-qy + STAMP_PHASES - 1) / STAMP_PHASES);
    int phase = (int)(qy - py * STAMP_PHASES) * STAMP_PHASES + (int)(qx - px * STAMP_PHASES);
    blend_mask((int)px - STAMP_ORIGIN, (int)py - STAMP_ORIGIN, masks[phase], STAMP_SIDE, STAMP_SIDE, colour);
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
        if (g->coverage != nullptr)
            blend_mask(pen + g->left, base + g->top, g->coverage, g->width, g->height, colour);
        pen += g->advance;
    }
}
