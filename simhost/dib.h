// Decoding a device-independent bitmap as a gauge library holds it in its
// resources: a BITMAPINFOHEADER (or a later, longer header), the palette,
// then the pixel rows, bottom-up unless the height is negative. Handles 1,
// 4, 8, 24 and 32 bits per pixel, uncompressed. Pure functions, no state;
// malformed bytes give an error, never a read past the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first
    uint32_t at(int x, int y) const { return pixels[(size_t)y * (size_t)width + (size_t)x]; }
};

// The largest width or height simhost decodes.
constexpr int MaxBitmapSide = 8192;

// Decodes `size` bytes. Returns false and says why in `error` when the
// bytes are not a bitmap of a supported form or are cut short.
bool DecodeDib(const unsigned char *bytes, size_t size, Bitmap *out, std::string *error);
