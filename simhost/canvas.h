// An RGB picture that simhost draws a gauge into before writing it as PNG.
// State: the pixels of one picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // 3 bytes a pixel, top row first

    Canvas() = default;
    Canvas(int w, int h, uint32_t colour) : width(w), height(h), rgb((size_t)w * (size_t)h * 3)
    {
        FillRect(0, 0, w, h, colour);
    }
    // Colours are 0x00RRGGBB. Everything is clipped to the canvas.
    void FillRect(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t colour);
    void Set(int x, int y, uint32_t colour);
    // Mixes `colour` over the pixel with coverage 0..255.
    void Blend(int x, int y, uint32_t colour, int coverage);
    uint32_t Get(int x, int y) const;
};

// A gauge colour (0x00BBGGRR) as 0x00RRGGBB.
inline uint32_t FromGaugeColour(uint32_t c)
{
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

// The canvas resampled to width x height: each new pixel is the mean of the
// source pixels it covers, as a panel window draws a gauge at another size.
Canvas ResizeCanvas(const Canvas &source, int width, int height);
