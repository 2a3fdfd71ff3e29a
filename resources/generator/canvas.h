// RGB drawing surface for the gauge artwork, with the few primitives the
// bezels, keys, knobs and lights are made of. Shapes with curved edges are
// antialiased by blending into what is already there; flat shapes are exact,
// so that colours that the gauges rely on (screen, windows, lights) stay pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

constexpr Rgb kBlack{0, 0, 0};

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row-major, top row first

    Canvas(int w, int h, Rgb fill = kBlack) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    void set(int x, int y, Rgb c) {
        if (inside(x, y)) pixels[size_t(y) * width + x] = c;
    }
};

// A box in pixels: x, y of the top-left corner, width and height.
struct Box {
    int x, y, w, h;
    int right() const { return x + w - 1; }
    int bottom() const { return y + h - 1; }
    double cx() const { return x + (w - 1) / 2.0; }
    double cy() const { return y + (h - 1) / 2.0; }
};

Rgb mix(Rgb a, Rgb b, double t);          // t = 0 gives a, 1 gives b
Rgb shade(Rgb c, double factor);          // scales every channel, clamped
void blend(Canvas &c, int x, int y, Rgb colour, double alpha);

void fill_box(Canvas &c, Box b, Rgb colour);
void outline_box(Canvas &c, Box b, Rgb colour);
void gradient_box(Canvas &c, Box b, Rgb top, Rgb bottom);
// A raised (or, with sunken, pressed-in) bevel: light upper-left edges and
// dark lower-right edges of the given depth around a face.
void bevel_box(Canvas &c, Box b, Rgb face, Rgb light, Rgb dark, int depth, bool sunken = false);
void hline(Canvas &c, int x0, int x1, int y, Rgb colour);
void vline(Canvas &c, int x, int y0, int y1, Rgb colour);

// Antialiased shapes; coordinates are pixel centres.
void fill_disc(Canvas &c, double cx, double cy, double r, Rgb colour);
void ring(Canvas &c, double cx, double cy, double r_inner, double r_outer, Rgb colour);
void thick_line(Canvas &c, double x0, double y0, double x1, double y1, double width, Rgb colour);
// A disc lit from the upper left, darker toward its lower-right rim.
void shaded_disc(Canvas &c, double cx, double cy, double r, Rgb base, double contrast);
