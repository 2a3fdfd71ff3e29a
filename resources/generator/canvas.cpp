// Drawing primitives of the artwork canvas. Coverage of curved edges is
// estimated on a 4 x 4 grid of sample points inside each pixel.
#include "canvas.h"

#include <algorithm>
#include <cmath>

// Rounds to the nearest integer and then clamps to 0..255, so mix and shade saturate instead of
// wrapping: 300.4 gives 255 and -3 gives 0.
static uint8_t clamp_channel(double v) {
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

// Interpolates each channel linearly and rounds. For example, mixing black toward {200, 100, 50}
// at t = 0.25 gives 50, 25 and 12.5, which lround makes 13.
Rgb mix(Rgb a, Rgb b, double t) {
    return {clamp_channel(a.r + (b.r - a.r) * t), clamp_channel(a.g + (b.g - a.g) * t),
            clamp_channel(a.b + (b.b - a.b) * t)};
}

Rgb shade(Rgb c, double factor) {
    return {clamp_channel(c.r * factor), clamp_channel(c.g * factor), clamp_channel(c.b * factor)};
}

// Pixels outside the canvas, or with no coverage, are left alone. Full coverage writes the colour
// exactly rather than through mix, so solid interiors keep the pure colour.
void blend(Canvas &c, int x, int y, Rgb colour, double alpha) {
    if (!c.inside(x, y) || alpha <= 0.0) return;
    if (alpha >= 1.0) {
        c.set(x, y, colour);
        return;
    }
    c.set(x, y, mix(c.at(x, y), colour, alpha));
}

// Ranges are half-open, so a zero or negative width or height draws nothing; Canvas::set clips
// pixels off the canvas.
void fill_box(Canvas &c, Box b, Rgb colour) {
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) c.set(x, y, colour);
}

// right() and bottom() are inclusive, so the outline lies on the box's own edge pixels.
void outline_box(Canvas &c, Box b, Rgb colour) {
    hline(c, b.x, b.right(), b.y, colour);
    hline(c, b.x, b.right(), b.bottom(), colour);
    vline(c, b.x, b.y, b.bottom(), colour);
    vline(c, b.right(), b.y, b.bottom(), colour);
}

void gradient_box(Canvas &c, Box b, Rgb top, Rgb bottom) {
    for (int y = b.y; y < b.y + b.h; ++y) {
        // The first row gets t = 0 and the last gets t = 1, so with h = 5 row 2 gets 0.5. A box
        // one pixel high takes the top colour and avoids dividing by zero.
        double t = b.h > 1 ? double(y - b.y) / (b.h - 1) : 0.0;
        hline(c, b.x, b.right(), y, mix(top, bottom, t));
    }
}

void bevel_box(Canvas &c, Box b, Rgb face, Rgb light, Rgb dark, int depth, bool sunken) {
    fill_box(c, b, face);
    Rgb upper = sunken ? dark : light;
    Rgb lower = sunken ? light : dark;
    for (int i = 0; i < depth; ++i) {
        // Inner rings fade toward the face so the edge reads as a slope.
        double t = depth > 1 ? double(i) / depth : 0.0;
        Rgb u = mix(upper, face, t * 0.6);
        Rgb l = mix(lower, face, t * 0.6);
        hline(c, b.x + i, b.right() - i, b.y + i, u);
        vline(c, b.x + i, b.y + i, b.bottom() - i, u);
        // The lower and right edges are drawn last, so the top-right and bottom-left corner pixels
        // take the lower colour.
        hline(c, b.x + i, b.right() - i, b.bottom() - i, l);
        vline(c, b.right() - i, b.y + i, b.bottom() - i, l);
    }
}

void hline(Canvas &c, int x0, int x1, int y, Rgb colour) {
    // Both ends are inclusive and may come in either order.
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) c.set(x, y, colour);
}

void vline(Canvas &c, int x, int y0, int y1, Rgb colour) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) c.set(x, y, colour);
}

// Fraction of the pixel (x, y) for which inside(px, py) holds.
template <class Inside>
static double coverage(int x, int y, Inside inside) {
    // Sample offsets of -0.375, -0.125, 0.125 and 0.375 spread evenly around the pixel centre, so
    // coverage comes in steps of 1/16.
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            if (inside(x - 0.375 + sx * 0.25, y - 0.375 + sy * 0.25)) ++hits;
    return hits / 16.0;
}

template <class Inside, class Colour>
static void paint_region(Canvas &c, double x0, double y0, double x1, double y1, Inside inside,
                         Colour colour_at) {
    // The bounds are widened by one pixel on each side so that no partly covered edge pixel is
    // missed. Pixels with zero coverage keep what is already drawn.
    for (int y = int(std::floor(y0)) - 1; y <= int(std::ceil(y1)) + 1; ++y)
        for (int x = int(std::floor(x0)) - 1; x <= int(std::ceil(x1)) + 1; ++x) {
            if (!c.inside(x, y)) continue;
            double a = coverage(x, y, inside);
            if (a > 0.0) blend(c, x, y, colour_at(x, y), a);
        }
}

void fill_disc(Canvas &c, double cx, double cy, double r, Rgb colour) {
    auto inside = [&](double px, double py) { return std::hypot(px - cx, py - cy) <= r; };
    paint_region(c, cx - r, cy - r, cx + r, cy + r, inside, [&](int, int) { return colour; });
}

void ring(Canvas &c, double cx, double cy, double r_inner, double r_outer, Rgb colour) {
    auto inside = [&](double px, double py) {
        double d = std::hypot(px - cx, py - cy);
        return d >= r_inner && d <= r_outer;
    };
    paint_region(c, cx - r_outer, cy - r_outer, cx + r_outer, cy + r_outer, inside,
                 [&](int, int) { return colour; });
}

void thick_line(Canvas &c, double x0, double y0, double x1, double y1, double width, Rgb colour) {
    double dx = x1 - x0, dy = y1 - y0;
    double len2 = dx * dx + dy * dy;
    double half = width / 2.0;
    auto inside = [&](double px, double py) {
        // Projects the sample onto the segment and clamps it to the ends, which gives round caps.
        // A zero-length segment becomes a disc of radius width/2.
        double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= half;
    };
    paint_region(c, std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
                 std::max(y0, y1) + half, inside, [&](int, int) { return colour; });
}

void shaded_disc(Canvas &c, double cx, double cy, double r, Rgb base, double contrast) {
    auto inside = [&](double px, double py) { return std::hypot(px - cx, py - cy) <= r; };
    auto colour_at = [&](int x, int y) {
        // Light falls from the upper left: brighter there, darker lower right.
        double nx = (x - cx) / r, ny = (y - cy) / r;
        // At the upper-left rim nx = ny = -0.7071, so lit is about 1 and the factor is 1 +
        // contrast; the centre keeps the base colour. A negative contrast reverses the lighting.
        double lit = -(nx + ny) * 0.7071;
        return shade(base, 1.0 + contrast * lit);
    };
    paint_region(c, cx - r, cy - r, cx + r, cy + r, inside, colour_at);
}
