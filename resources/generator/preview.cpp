// Composition of the preview images and PNG output through stb_image_write
// (Debian's libstb-dev); without that header the previews are unavailable
// and the generator still writes every resource.
#include "preview.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "bmp_file.h"
#include "fmc_art.h"
#include "font.h"
#include "panel_art.h"

#if __has_include(<stb/stb_image_write.h>)
#define PREVIEW_HAS_PNG 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop
#else
#define PREVIEW_HAS_PNG 0
#endif

namespace {

bool save_png(const std::string &path, const Canvas &c, int scale) {
#if PREVIEW_HAS_PNG
    int w = c.width * scale, h = c.height * scale;
    std::vector<unsigned char> bytes(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb p = c.at(x / scale, y / scale);
            unsigned char *out = &bytes[(size_t(y) * w + x) * 3];
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
        }
    if (stbi_write_png(path.c_str(), w, h, 3, bytes.data(), w * 3)) return true;
    std::fprintf(stderr, "generate_resources: cannot write %s\n", path.c_str());
    return false;
#else
    (void)c;
    (void)scale;
    std::fprintf(stderr, "generate_resources: built without stb_image_write, no preview %s\n",
                 path.c_str());
    return false;
#endif
}

Canvas crop(const Canvas &c, Box b) {
    Canvas out(b.w, b.h);
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) out.set(x, y, c.at(b.x + x, b.y + y));
    return out;
}

// Draws src at (x, y) leaving out its pure black pixels, as the host does
// for overlays and icons.
void draw_over(Canvas &dst, const Canvas &src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy)
        for (int sx = 0; sx < src.width; ++sx)
            if (!(src.at(sx, sy) == kBlack)) dst.set(x + sx, y + sy, src.at(sx, sy));
}

// A text element as the host draws it: its box in the background colour,
// the text centred in the text colour (in the generator's own font).
void draw_text_box(Canvas &c, Box box, Rgb background, Rgb ink, std::string_view text) {
    fill_box(c, box, background);
    draw_text_centred(c, Face::Large, box.cx(), box.cy(), text, ink);
}

bool load(const std::string &dir, const char *file, Canvas &out) {
    int bits = 0, colours = 0;
    std::string error;
    if (read_bmp(dir + "/" + file, out, bits, colours, error)) return true;
    std::fprintf(stderr, "generate_resources: %s/%s: %s\n", dir.c_str(), file, error.c_str());
    return false;
}

bool fmc_previews(const std::string &in, const std::string &out) {
    Canvas bezel(1, 1), legends(1, 1);
    if (!load(in, "fmc_1000_bezel.bmp", bezel) || !load(in, "fmc_1500_legends.bmp", legends))
        return false;
    Canvas composed = bezel;
    draw_over(composed, legends, 0, 0);
    // The MENU page, on the fourteen text lines.
    static const struct {
        int y, h;
        const char *text;
    } kLines[14] = {
        {8, 13, "MENU        1/1"}, {21, 13, "------------------------------"},
        {34, 17, "LOAD A FLIGHT PLAN"}, {51, 13, ""}, {64, 17, "AIRCRAFT PERFORMANCE"},
        {81, 13, ""}, {94, 17, "POSITION"}, {111, 13, ""}, {124, 17, ""}, {141, 13, ""},
        {154, 17, ""}, {171, 13, ""}, {184, 17, ""}, {201, 13, "----------------"},
    };
    for (const auto &line : kLines)
        if (line.text[0])
            draw_text_box(composed, {30, line.y, 220, line.h}, kBlack, {31, 255, 255}, line.text);
    bool ok = save_png(out + "/fmc_1000_bezel.png", bezel, 1) &&
              save_png(out + "/fmc_1500_legends.png", legends, 1) &&
              save_png(out + "/fmc_composed.png", composed, 3);
    Canvas areas = composed;
    for (const Box &k : kFmcLineKeys) outline_box(areas, k, {255, 0, 255});
    for (const FmcKey &k : kFmcFunctionKeys)
        if (k.clickable) outline_box(areas, k.box, {255, 0, 255});
    for (const auto &line : kLines) outline_box(areas, {30, line.y, 220, line.h}, {0, 160, 255});
    return ok && save_png(out + "/fmc_areas.png", areas, 3);
}

struct PanelStates {
    const char *name;
    int state[21];  // per icon element, in element order
};

bool panel_previews(const std::string &in, const std::string &out) {
    Canvas face(1, 1), legends(1, 1);
    if (!load(in, "panel_4096_face.bmp", face) || !load(in, "panel_5376_legends.bmp", legends))
        return false;
    static const char *const kLights[3] = {"panel_8208_light_yellow.bmp",
                                           "panel_8211_light_off.bmp",
                                           "panel_8214_light_amber.bmp"};
    static const char *const kKnobs[6] = {
        "panel_9472_knob_left.bmp",        "panel_9475_knob_upper_left.bmp",
        "panel_9478_knob_up.bmp",          "panel_9481_knob_upper_right.bmp",
        "panel_9484_knob_right.bmp",       "panel_9487_knob_lower_right.bmp"};
    static const char *const kLevers[2] = {"panel_8192_lever_left.bmp",
                                           "panel_8195_lever_right.bmp"};
    static const char *const kYawDamper[2] = {"panel_12288_yd_lit.bmp", "panel_12291_yd_off.bmp"};
    std::vector<Canvas> lights, knobs, levers, yaw;
    for (const char *f : kLights) lights.push_back(Canvas(1, 1)), load(in, f, lights.back());
    for (const char *f : kKnobs) knobs.push_back(Canvas(1, 1)), load(in, f, knobs.back());
    for (const char *f : kLevers) levers.push_back(Canvas(1, 1)), load(in, f, levers.back());
    for (const char *f : kYawDamper) yaw.push_back(Canvas(1, 1)), load(in, f, yaw.back());

    static const PanelStates kStates[] = {
        // AP, A/THR, HDG, ALT, SPD, MCH, APPR, NAV, BC, Y/D, LVL, LOC, mode,
        // RTE, WPT, VORD, NDB, ARPT, range, left lever, right lever
        {"panel_composed", {0, 0, 0, 1, 0, 1, 1, 2, 1, 0, 1, 1, 3, 1, 0, 0, 0, 0, 5, 0, 1}},
        {"panel_composed_alt", {1, 1, 1, 0, 1, 0, 2, 1, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 0}},
    };
    bool ok = save_png(out + "/panel_4096_face.png", face, 1) &&
              save_png(out + "/panel_5376_legends.png", legends, 1);
    for (const PanelStates &s : kStates) {
        Canvas composed = face;
        draw_over(composed, legends, 0, 0);
        for (int i = 0; i < 21; ++i) {
            const PanelIcon &icon = kPanelIcons[i];
            int k = s.state[i];
            const Canvas &picture = icon.resource == 8208    ? lights[k]
                                    : icon.resource == 9472  ? knobs[k]
                                    : icon.resource == 8192  ? levers[k]
                                                             : yaw[k];
            draw_over(composed, picture, icon.x, icon.y);
        }
        static const char *const kSample[5] = {"360", "05000", "250", " 1500", "000"};
        for (int i = 0; i < 5; ++i)
            draw_text_box(composed, kPanelWindows[i].box, kWindowColour, kLightYellow, kSample[i]);
        ok = save_png(out + "/" + s.name + ".png", composed, 2) && ok;
        // Close-ups of the three sections.
        static const struct {
            const char *suffix;
            Box box;
        } kParts[3] = {{"_left", {0, 0, 270, 108}}, {"_middle", {260, 0, 250, 108}},
                       {"_right", {480, 0, 227, 108}}};
        for (const auto &part : kParts)
            ok = save_png(out + "/" + s.name + part.suffix + ".png", crop(composed, part.box), 4) && ok;
        if (&s == &kStates[0]) {
            Canvas areas = composed;
            for (int i = 0; i < kPanelAreaCount; ++i)
                outline_box(areas, kPanelAreas[i].box, {255, 0, 255});
            for (const PanelWindow &w : kPanelWindows) outline_box(areas, w.box, {0, 160, 255});
            ok = save_png(out + "/panel_areas.png", areas, 2) && ok;
        }
    }
    for (size_t i = 0; i < knobs.size(); ++i)
        ok = save_png(out + "/" + std::string(kKnobs[i]).substr(0, std::string(kKnobs[i]).size() - 4) +
                          ".png",
                      knobs[i], 4) &&
             ok;
    ok = save_png(out + "/panel_levers.png", levers[0], 6) && ok;
    ok = save_png(out + "/panel_yd.png", yaw[0], 6) && ok;
    return ok;
}

}  // namespace

bool write_previews(const std::string &generated_dir, const std::string &preview_dir) {
    bool fmc = fmc_previews(generated_dir, preview_dir);
    bool panel = panel_previews(generated_dir, preview_dir);
    return fmc && panel;
}
