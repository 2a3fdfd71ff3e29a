// Drawing a scene into a canvas and writing PNG files. Pure, no state.
#include "simhost/render.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "simhost/text_font.h"
#include "stb_image_write.h"
#include "toolfile/whole_file.h"

// Pure black: the transparent colour of every picture but the background.
static const uint32_t Transparent = 0x000000;

static void draw_picture(Canvas &canvas, const Bitmap &bitmap, int32_t x, int32_t y, int scale,
                         bool opaque)
{
    for (int by = 0; by < bitmap.height; ++by)
        for (int bx = 0; bx < bitmap.width; ++bx) {
            uint32_t colour = bitmap.at(bx, by);
            if (!opaque && colour == Transparent)
                continue;
            canvas.FillRect(((int64_t)x + bx) * scale, ((int64_t)y + by) * scale, scale, scale, colour);
        }
}

static void draw_text(Canvas &canvas, const SceneText &text, int32_t x, int32_t y, int scale)
{
    TextLayout layout;
    layout.x = (int64_t)x * scale;
    layout.y = (int64_t)y * scale;
    layout.width = (int64_t)text.width * scale;
    layout.height = (int64_t)text.height * scale;
    layout.columns = text.textLength;
    layout.centreX = (text.formatFlags & TextCentreX) != 0;
    layout.centreY = (text.formatFlags & TextCentreY) != 0;
    layout.colour = FromGaugeColour(text.textColour);
    layout.highlightColour = FromGaugeColour(text.highlightColour);
    layout.highlightStart = text.highlightStart;
    layout.highlightEnd = text.highlightEnd;
    canvas.FillRect(layout.x, layout.y, layout.width, layout.height,
                    FromGaugeColour(text.backgroundColour));
    DrawTextLine(canvas, layout, text.text);
}

// Self-drawn pixels: opaque as the background, pure black transparent above it.
static void draw_pixels(Canvas &canvas, const ScenePixels &drawn, int32_t x, int32_t y, int scale,
                        bool opaque)
{
    for (int py = 0; py < drawn.height; ++py)
        for (int px = 0; px < drawn.width; ++px) {
            uint32_t colour = drawn.pixels[(size_t)py * (size_t)drawn.width + (size_t)px] & 0xFFFFFF;
            if (!opaque && colour == Transparent)
                continue;
            canvas.FillRect(((int64_t)x + px) * scale, ((int64_t)y + py) * scale, scale, scale, colour);
        }
}

Canvas RenderScene(const Scene &scene, const BitmapSource &bitmaps, int scale)
{
    scale = std::clamp(scale, 1, MaxRenderScale);
    const Bitmap *background = nullptr;
    if (!scene.items.empty() && scene.items[0].kind == SceneItem::Picture)
        background = bitmaps(scene.items[0].picture.resourceId);
    int width = background != nullptr ? background->width : scene.fallbackWidth;
    int height = background != nullptr ? background->height : scene.fallbackHeight;
    if (!scene.items.empty() && scene.items[0].kind == SceneItem::Pixels) {
        width = scene.items[0].drawn.width;
        height = scene.items[0].drawn.height;
    }
    Canvas canvas(std::max(width, 1) * scale, std::max(height, 1) * scale, MissingBackground);
    for (size_t i = 0; i < scene.items.size(); ++i) {
        const SceneItem &item = scene.items[i];
        if (item.kind == SceneItem::Text) {
            draw_text(canvas, item.text, item.x, item.y, scale);
            continue;
        }
        if (item.kind == SceneItem::Pixels) {
            draw_pixels(canvas, item.drawn, i == 0 ? 0 : item.x, i == 0 ? 0 : item.y, scale, i == 0);
            continue;
        }
        const Bitmap *bitmap = i == 0 ? background : bitmaps(item.picture.resourceId);
        if (bitmap != nullptr)
            draw_picture(canvas, *bitmap, i == 0 ? 0 : item.x, i == 0 ? 0 : item.y, scale, i == 0);
    }
    return canvas;
}

bool WritePng(const std::string &path, const Canvas &canvas, std::string *why)
{
    std::string reason;
    if (why == nullptr)
        why = &reason;
    // Encoded first, then written whole: a full disk or a failing device
    // must not pass for a written picture, nor cut an earlier one.
    std::string png = EncodePng(canvas);
    if (png.empty()) {
        *why = "the picture cannot be encoded";
        return false;
    }
    return toolfile::WriteWholeFile(path, png, why);
}

std::string EncodePng(const Canvas &canvas)
{
    std::string png;
    if (canvas.width <= 0 || canvas.height <= 0)
        return png;
    auto append = [](void *context, void *data, int size) {
        static_cast<std::string *>(context)->append(static_cast<const char *>(data), (size_t)size);
    };
    if (stbi_write_png_to_func(append, &png, canvas.width, canvas.height, 3, canvas.rgb.data(),
                               canvas.width * 3) == 0)
        png.clear();
    return png;
}

void UseQuickPngEncoding()
{
    stbi_write_force_png_filter = 1; // each pixel less the one on its left: flat runs become zeros
    stbi_write_png_compression_level = 2;
}
