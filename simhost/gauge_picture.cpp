// Building a gauge's scene and drawing it with the library's bitmaps. State:
// none kept between calls (bitmaps are decoded for each picture).
#include "simhost/gauge_picture.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "simhost/gauge.h"

// The panel sizes of the gauges simhost knows by name, for a background
// whose bitmap is missing.
struct KnownSize {
    const char *gaugeName;
    int width, height;
};
static const KnownSize KnownSizes[] = {
    {"ORLAN-Airbus-FMC-v3s", 280, 280},
    {"ORLAN-AIRBUS-MCP-v4s", 707, 108},
    {"AZIMUTH-A320-ND", 512, 512},
};

// Icon state k is drawn with the icon's resource id + 3k.
static const uint32_t IconIdStep = 3;

// The size of a gauge that simhost does not know: what its texts and areas
// cover.
static void extent_of(const Gauge &gauge, const Scene &scene, int *width, int *height)
{
    int64_t w = 16, h = 16;
    for (const SceneItem &item : scene.items)
        if (item.kind == SceneItem::Text) {
            w = std::max<int64_t>(w, (int64_t)item.x + item.text.width);
            h = std::max<int64_t>(h, (int64_t)item.y + item.text.height);
        }
    if (gauge.mouse.table != nullptr)
        for (size_t i = 0; i < gauge.mouse.rows; ++i) {
            const MouseArea &row = gauge.mouse.table[i];
            w = std::max<int64_t>(w, (int64_t)row.x + row.width);
            h = std::max<int64_t>(h, (int64_t)row.y + row.height);
        }
    *width = (int)std::min<int64_t>(w, MaxBitmapSide);
    *height = (int)std::min<int64_t>(h, MaxBitmapSide);
}

Scene SceneOf(const Gauge &gauge)
{
    Scene scene;
    for (const TreeEntry &entry : gauge.elements.entries) {
        SceneItem item{};
        item.x = entry.head->x;
        item.y = entry.head->y;
        if (entry.text >= 0) {
            const TextLine &line = gauge.elements.texts[(size_t)entry.text];
            const TextElement *e = line.element;
            item.kind = SceneItem::Text;
            item.text = SceneText{e->width,          e->height,     e->textColour,
                                  e->backgroundColour, e->highlightColour, e->formatFlags,
                                  e->textLength,     line.shown,    line.highlightStart,
                                  line.highlightEnd};
        } else if (entry.drawn >= 0) {
            const DrawnImage &image = gauge.elements.drawn[(size_t)entry.drawn];
            item.kind = SceneItem::Pixels;
            item.drawn = ScenePixels{image.shown.data(), image.width, image.height};
        } else if (entry.icon >= 0) {
            const IconLine &line = gauge.elements.icons[(size_t)entry.icon];
            if (line.state < 0 || line.state >= (int64_t)line.element->stateCount)
                continue; // no picture for a state out of range
            item.kind = SceneItem::Picture;
            item.picture.resourceId = entry.head->resourceId + IconIdStep * (uint32_t)line.state;
        } else {
            item.kind = SceneItem::Picture;
            item.picture.resourceId = entry.head->resourceId;
        }
        scene.items.push_back(item);
    }
    scene.fallbackWidth = 0;
    for (const KnownSize &known : KnownSizes)
        if (gauge.gaugeName == known.gaugeName) {
            scene.fallbackWidth = known.width;
            scene.fallbackHeight = known.height;
        }
    if (scene.fallbackWidth == 0)
        extent_of(gauge, scene, &scene.fallbackWidth, &scene.fallbackHeight);
    return scene;
}

bool RenderGauge(const Gauge &gauge, int scale, Canvas *out, std::string *error)
{
    std::map<uint32_t, Bitmap> decoded;
    std::string fault;
    BitmapSource bitmaps = [&](uint32_t id) -> const Bitmap * {
        auto it = decoded.find(id);
        if (it != decoded.end())
            return it->second.width > 0 ? &it->second : nullptr;
        Bitmap &bitmap = decoded[id];
        uint32_t size = 0;
        const unsigned char *bytes = gauge.Resource(id, &size);
        std::string why;
        if (bytes != nullptr && !DecodeDib(bytes, size, &bitmap, &why)) {
            bitmap = Bitmap();
            if (fault.empty())
                fault = "bitmap " + std::to_string(id) + " of " + gauge.name + ": " + why;
        }
        return bitmap.width > 0 ? &bitmap : nullptr;
    };
    *out = RenderScene(SceneOf(gauge), bitmaps, scale);
    if (!fault.empty()) {
        *error = fault;
        return false;
    }
    return true;
}

bool WriteGaugePng(const Gauge &gauge, const std::string &path, int scale, std::string *error)
{
    Canvas canvas;
    if (!RenderGauge(gauge, scale, &canvas, error))
        return false;
    if (!WritePng(path, canvas)) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}
