// Drawing a gauge's picture: the background bitmap, then the children in
// order (pictures with pure black transparent, text boxes with their
// colours and highlight), at an integer scale, and writing it as PNG. The
// scene is a plain description so that drawing needs no loaded gauge.
// Pure functions, no state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "simhost/canvas.h"
#include "simhost/dib.h"

struct ScenePicture {
    uint32_t resourceId;
};

struct SceneText {
    uint32_t width, height;
    uint32_t textColour, backgroundColour, highlightColour; // 0x00BBGGRR
    uint32_t formatFlags;
    uint32_t textLength;
    std::string text;
    int highlightStart, highlightEnd;
};

// Pixels a gauge drew itself (0x00RRGGBB, top row first), as last plotted.
struct ScenePixels {
    const uint32_t *pixels;
    int width, height;
};

struct SceneItem {
    enum Kind { Picture, Text, Pixels } kind;
    int32_t x, y;
    ScenePicture picture; // Picture
    SceneText text;       // Text
    ScenePixels drawn;    // Pixels
};

struct Scene {
    // The first item is the background; its bitmap (or its pixels) sets the
    // picture's size.
    // Without one the background is grey, of this size.
    int fallbackWidth = 0, fallbackHeight = 0;
    std::vector<SceneItem> items;
};

// The grey of a background whose bitmap is missing.
constexpr uint32_t MissingBackground = 0x808080;
// Format flag bits of text elements: centre horizontally, vertically.
constexpr uint32_t TextCentreX = 0x01;
constexpr uint32_t TextCentreY = 0x04;
// The largest scale simhost draws at.
constexpr int MaxRenderScale = 16;

// A bitmap by resource id, or null when there is none.
using BitmapSource = std::function<const Bitmap *(uint32_t id)>;

Canvas RenderScene(const Scene &scene, const BitmapSource &bitmaps, int scale);

// Writes the canvas as a PNG file, replacing the file whole; false, with
// the reason in `why` when given, when it cannot be written (the file
// there is then as it was).
bool WritePng(const std::string &path, const Canvas &canvas, std::string *why = nullptr);
// The canvas as the bytes of a PNG file; empty for an empty canvas.
std::string EncodePng(const Canvas &canvas);
// From now on this process compresses its PNG pictures quickly rather than
// small (one filter for every row, light compression): for a program that
// draws pictures many times a second. Call before any picture is encoded.
void UseQuickPngEncoding();
