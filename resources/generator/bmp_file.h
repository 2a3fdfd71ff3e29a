// Palette bitmaps as the resource compiler takes them: .bmp files with a
// 256-colour palette and 8 bits per pixel, rows bottom-up and padded to four
// bytes. The artwork is drawn in full colour and reduced to the palette here.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

// Reduces the canvas to at most 256 colours. Colours in `keep` and the most
// frequent colours are kept exactly; pure black stays black, and no other
// colour is ever turned into pure black, since black is the transparent
// colour of overlays and icons. Black is always palette entry 0.
struct PaletteImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;      // 256 entries
    std::vector<uint8_t> indices;  // row-major, top row first
};
PaletteImage reduce_to_palette(const Canvas &c, const std::vector<Rgb> &keep);

// Writes the image as a .bmp file; false on an I/O error.
bool write_bmp(const std::string &path, const PaletteImage &image);

// Reads back a file written by write_bmp (8 bits per pixel, uncompressed,
// bottom-up). On a malformed file returns false and says why in `error`.
bool read_bmp(const std::string &path, Canvas &out, int &bits_per_pixel, int &palette_size,
              std::string &error);
