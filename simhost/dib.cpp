// DIB decoding. Pure, no state. Every read is checked against the input's
// size in 64-bit arithmetic before it is made.
#include "simhost/dib.h"

static uint32_t u32(const unsigned char *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
static uint16_t u16(const unsigned char *p) { return (uint16_t)(p[0] | p[1] << 8); }

bool DecodeDib(const unsigned char *bytes, size_t size, Bitmap *out, std::string *error)
{
    if (bytes == nullptr || size < 40) {
        *error = "shorter than a bitmap header";
        return false;
    }
    uint32_t headerSize = u32(bytes);
    int32_t width = (int32_t)u32(bytes + 4);
    int32_t height = (int32_t)u32(bytes + 8);
    uint16_t planes = u16(bytes + 12);
    uint16_t bits = u16(bytes + 14);
    uint32_t compression = u32(bytes + 16);
    uint32_t coloursUsed = u32(bytes + 32);
    if (headerSize < 40 || headerSize > size) {
        *error = "bad header size " + std::to_string(headerSize);
        return false;
    }
    if (planes != 1 || compression != 0) {
        *error = "compressed or multi-plane bitmaps are not supported";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        *error = std::to_string(bits) + " bits per pixel are not supported";
        return false;
    }
    bool topDown = height < 0;
    int64_t rows = topDown ? -(int64_t)height : height;
    if (width <= 0 || rows <= 0 || width > MaxBitmapSide || rows > MaxBitmapSide) {
        *error = "bad size " + std::to_string(width) + "x" + std::to_string(rows);
        return false;
    }

    uint64_t paletteCount = 0;
    if (bits <= 8) {
        paletteCount = coloursUsed != 0 ? coloursUsed : (1u << bits);
        if (paletteCount > (1u << bits)) {
            *error = "palette larger than the pixel format allows";
            return false;
        }
    }
    uint64_t paletteStart = headerSize;
    uint64_t pixelStart = paletteStart + paletteCount * 4;
    uint64_t stride = ((uint64_t)width * bits + 31) / 32 * 4;
    if (pixelStart + stride * (uint64_t)rows > size) {
        *error = "pixel rows cut short";
        return false;
    }

    std::vector<uint32_t> palette(paletteCount);
    for (uint64_t i = 0; i < paletteCount; ++i) {
        const unsigned char *p = bytes + paletteStart + i * 4;
        palette[i] = (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
    }

    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = (int)rows;
    bitmap.pixels.resize((size_t)width * (size_t)rows);
    for (int64_t y = 0; y < rows; ++y) {
        int64_t stored = topDown ? y : rows - 1 - y;
        const unsigned char *row = bytes + pixelStart + (uint64_t)stored * stride;
        for (int32_t x = 0; x < width; ++x) {
            uint32_t colour = 0;
            if (bits == 24 || bits == 32) {
                const unsigned char *p = row + (size_t)x * (bits / 8);
                colour = (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
            } else {
                size_t bit = (size_t)x * bits;
                unsigned shift = 8 - bits - (unsigned)(bit % 8);
                unsigned index = (row[bit / 8] >> shift) & ((1u << bits) - 1);
                // An index past a short palette draws black.
                colour = index < palette.size() ? palette[index] : 0;
            }
            bitmap.pixels[(size_t)y * (size_t)width + (size_t)x] = colour;
        }
    }
    *out = std::move(bitmap);
    return true;
}
