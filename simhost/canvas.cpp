// Pixel access and filling of a Canvas, clipped to its size. No state of
// its own.
#include "simhost/canvas.h"

#include <algorithm>

void Canvas::FillRect(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t colour)
{
    int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    int64_t x1 = std::min<int64_t>(x + w, width), y1 = std::min<int64_t>(y + h, height);
    for (int64_t py = y0; py < y1; ++py)
        for (int64_t px = x0; px < x1; ++px)
            Set((int)px, (int)py, colour);
}

void Canvas::Set(int x, int y, uint32_t colour)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    uint8_t *p = &rgb[((size_t)y * (size_t)width + (size_t)x) * 3];
    p[0] = (uint8_t)(colour >> 16);
    p[1] = (uint8_t)(colour >> 8);
    p[2] = (uint8_t)colour;
}

uint32_t Canvas::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const uint8_t *p = &rgb[((size_t)y * (size_t)width + (size_t)x) * 3];
    return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
}

void Canvas::Blend(int x, int y, uint32_t colour, int coverage)
{
    if (coverage <= 0)
        return;
    if (coverage >= 255) {
        Set(x, y, colour);
        return;
    }
    uint32_t under = Get(x, y);
    uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int a = (int)(under >> shift & 0xFF), b = (int)(colour >> shift & 0xFF);
        mixed |= (uint32_t)((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
    }
    Set(x, y, mixed);
}

Canvas ResizeCanvas(const Canvas &source, int width, int height)
{
    Canvas out(width, height, 0);
    if (source.width <= 0 || source.height <= 0)
        return out;
    // Box filter in source pixel units: the new pixel (x, y) covers
    // [x * sx, (x + 1) * sx) by [y * sy, (y + 1) * sy), partly covered
    // source pixels weighted by their share.
    double sx = (double)source.width / width, sy = (double)source.height / height;
    for (int y = 0; y < height; ++y) {
        double top = y * sy, bottom = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            double left = x * sx, right = (x + 1) * sx;
            double sum[3] = {0, 0, 0}, area = 0;
            for (int py = (int)top; py < source.height && py < bottom; ++py) {
                double h = std::min<double>(py + 1, bottom) - std::max<double>(py, top);
                for (int px = (int)left; px < source.width && px < right; ++px) {
                    double w = (std::min<double>(px + 1, right) - std::max<double>(px, left)) * h;
                    const uint8_t *p = &source.rgb[((size_t)py * (size_t)source.width + (size_t)px) * 3];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * w;
                    area += w;
                }
            }
            if (area > 0)
                out.Set(x, y,
                        (uint32_t)(sum[0] / area + 0.5) << 16 | (uint32_t)(sum[1] / area + 0.5) << 8 |
                            (uint32_t)(sum[2] / area + 0.5));
        }
    }
    return out;
}
