// Draws every bitmap and synthesises every WAVE sound of the two gauges and
// writes them, under names that say what they are, into the folder given on
// the command line; the resource scripts name these files. Each file is read
// back and checked (dimensions, palette form, the colours the gauges rely
// on, WAVE chunk layout and data length); any mismatch is reported and the
// program exits non-zero, so a broken artwork change cannot slip through.
//
//   generate_resources OUTPUT_DIR [--preview PREVIEW_DIR]
//
// With --preview it also writes PNG previews of each bitmap and of each
// gauge composed as the host draws it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "generator/bmp_file.h"
#include "generator/canvas.h"
#include "generator/fmc_art.h"
#include "generator/font.h"
#include "generator/panel_art.h"
#include "generator/preview.h"
#include "generator/wave_file.h"

namespace {

// A content rule of one bitmap: empty when the bitmap read back obeys it,
// otherwise what is wrong.
using Rule = std::function<std::string(const Canvas &)>;

struct BitmapResource {
    int id;
    const char *file;
    int width, height;
    std::function<Canvas()> draw;
    std::vector<Rgb> keep;  // colours that must survive the palette exactly
    Rule rule;
};

struct WaveResource {
    int id;
    const char *file;
    std::function<std::vector<uint8_t>()> synthesise;
    const WaveExpectation *format;
};

std::string describe(Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Every pixel of the box has the colour.
std::string all_of(const Canvas &c, Box b, Rgb colour, const char *what) {
    for (int y = b.y; y <= b.bottom(); ++y)
        for (int x = b.x; x <= b.right(); ++x)
            if (!(c.at(x, y) == colour))
                return std::string(what) + ": pixel " + std::to_string(x) + "," +
                       std::to_string(y) + " is " + describe(c.at(x, y)) + ", want " +
                       describe(colour);
    return "";
}

// Every pixel is one of the given colours, and the last of them occurs.
std::string only_colours(const Canvas &c, std::vector<Rgb> allowed, const char *what) {
    bool seen_last = false;
    for (Rgb p : c.pixels) {
        bool ok = false;
        for (Rgb a : allowed) ok = ok || p == a;
        if (!ok) return std::string(what) + ": stray colour " + describe(p);
        seen_last = seen_last || p == allowed.back();
    }
    return seen_last ? "" : std::string(what) + ": colour " + describe(allowed.back()) + " missing";
}

std::string fmc_bezel_rule(const Canvas &c) {
    return all_of(c, kFmcScreen, kFmcScreenColour, "screen");
}

std::string fmc_legends_rule(const Canvas &c) {
    std::string e = only_colours(c, {kBlack, kFmcLegendColour}, "legend overlay");
    if (!e.empty()) return e;
    // Every key is outlined in the overlay, so it must lie at the key boxes.
    for (const Box &k : kFmcLineKeys)
        if (!(c.at(k.x, k.y) == kFmcLegendColour) || !(c.at(k.right(), k.bottom()) == kFmcLegendColour))
            return "line key outline not at its key box";
    for (const FmcKey &k : kFmcFunctionKeys)
        if (!(c.at(k.box.x, k.box.y) == kFmcLegendColour))
            return std::string("outline of key ") + k.line1 + " not at its key box";
    return "";
}

std::string panel_face_rule(const Canvas &c) {
    std::string e = all_of(c, kCourseWindow, kWindowColour, "course window");
    // Below the labels the strip is plain window colour on both sides of the
    // divider; the divider itself is light.
    const Box below_labels_left{kDisplayStrip.x, 24, kStripDivider.x - kDisplayStrip.x, 6};
    const Box below_labels_right{kStripDivider.right() + 1, 24,
                                 kDisplayStrip.right() - kStripDivider.right(), 6};
    if (e.empty()) e = all_of(c, below_labels_left, kWindowColour, "display strip");
    if (e.empty()) e = all_of(c, below_labels_right, kWindowColour, "display strip");
    if (e.empty())
        for (int y = kStripDivider.y; y <= kStripDivider.bottom() && e.empty(); ++y)
            for (int x = kStripDivider.x; x <= kStripDivider.right(); ++x) {
                Rgb p = c.at(x, y);
                if (p.r + p.g + p.b < 3 * 150) {
                    e = "strip divider is not light at " + std::to_string(x) + "," + std::to_string(y);
                    break;
                }
            }
    return e;
}

std::string mostly_black(const Canvas &c, const char *what) {
    size_t black = 0;
    for (Rgb p : c.pixels) black += p == kBlack;
    return black * 10 >= c.pixels.size() * 8 ? "" : std::string(what) + " is not mostly black";
}

// Icons: the corners are transparent and something is drawn at the centre.
std::string icon_rule(const Canvas &c) {
    for (int y : {0, c.height - 1})
        for (int x : {0, c.width - 1})
            if (!(c.at(x, y) == kBlack)) return "icon corner is not transparent black";
    if (c.at(c.width / 2, c.height / 2) == kBlack) return "icon centre is empty";
    return "";
}

std::vector<BitmapResource> bitmap_resources() {
    std::vector<BitmapResource> list = {
        {1000, "fmc_1000_bezel.bmp", 280, 280, draw_fmc_bezel, {kFmcScreenColour},
         fmc_bezel_rule},
        {1500, "fmc_1500_legends.bmp", 280, 280, draw_fmc_legends, {kFmcLegendColour},
         fmc_legends_rule},
        {4096, "panel_4096_face.bmp", 707, 108, draw_panel_face, {kWindowColour},
         panel_face_rule},
        {5376, "panel_5376_legends.bmp", 707, 108, draw_panel_legends, {},
         [](const Canvas &c) { return mostly_black(c, "legend overlay"); }},
        {8192, "panel_8192_lever_left.bmp", 30, 12, [] { return draw_lever(0); }, {}, icon_rule},
        {8195, "panel_8195_lever_right.bmp", 30, 12, [] { return draw_lever(1); }, {}, icon_rule},
        {8208, "panel_8208_light_yellow.bmp", 24, 6, [] { return draw_light(0); }, {},
         [](const Canvas &c) { return all_of(c, {0, 0, 24, 6}, kLightYellow, "light"); }},
        {8211, "panel_8211_light_off.bmp", 24, 6, [] { return draw_light(1); }, {},
         [](const Canvas &c) { return all_of(c, {0, 0, 24, 6}, kBlack, "light"); }},
        {8214, "panel_8214_light_amber.bmp", 24, 6, [] { return draw_light(2); }, {},
         [](const Canvas &c) { return all_of(c, {0, 0, 24, 6}, kLightAmber, "light"); }},
        {12288, "panel_12288_yd_lit.bmp", 25, 12, [] { return draw_yaw_damper(0); }, {},
         [](const Canvas &c) { return only_colours(c, {kBlack, kLightYellow}, "Y/D"); }},
        {12291, "panel_12291_yd_off.bmp", 25, 12, [] { return draw_yaw_damper(1); }, {},
         [](const Canvas &c) { return all_of(c, {0, 0, 25, 12}, kBlack, "Y/D"); }},
    };
    static const char *const kKnobFiles[6] = {
        "panel_9472_knob_left.bmp",  "panel_9475_knob_upper_left.bmp",
        "panel_9478_knob_up.bmp",    "panel_9481_knob_upper_right.bmp",
        "panel_9484_knob_right.bmp", "panel_9487_knob_lower_right.bmp"};
    for (int k = 0; k < 6; ++k)
        list.push_back({9472 + 3 * k, kKnobFiles[k], 40, 40, [k] { return draw_selector_knob(k); },
                        {}, icon_rule});
    return list;
}

// The layouts the gauges' sound player and its device are given, written
// out here again so that the check does not trust the synthesiser's own.
const WaveExpectation kFmcClickLayout{18, 2, 22050, 44100, 2, 8, true, 628};
const WaveExpectation kPanelClickLayout{16, 1, 11025, 22050, 2, 16, false, 1534};

const std::vector<WaveResource> kWaves = {
    {2001, "fmc_2001_click.wav", fmc_click_wave, &kFmcClickLayout},
    {3001, "panel_3001_click.wav", panel_click_wave, &kPanelClickLayout},
};

bool fail(const std::string &file, const std::string &why) {
    std::fprintf(stderr, "generate_resources: %s: %s\n", file.c_str(), why.c_str());
    return false;
}

bool make_bitmap(const std::string &dir, const BitmapResource &r) {
    std::string path = dir + "/" + r.file;
    Canvas drawn = r.draw();
    if (drawn.width != r.width || drawn.height != r.height)
        return fail(r.file, "drawn at the wrong size");
    std::vector<Rgb> keep = r.keep;
    keep.push_back(kBlack);
    if (!write_bmp(path, reduce_to_palette(drawn, keep))) return fail(path, "cannot write");

    Canvas back(1, 1);
    int bits = 0, colours = 0;
    std::string error;
    if (!read_bmp(path, back, bits, colours, error)) return fail(path, error);
    if (back.width != r.width || back.height != r.height)
        return fail(path, "is " + std::to_string(back.width) + " x " + std::to_string(back.height) +
                              ", want " + std::to_string(r.width) + " x " + std::to_string(r.height));
    // The palette may merge near colours, but never makes a drawn colour
    // black (which would turn it transparent) nor black into a colour.
    for (size_t i = 0; i < back.pixels.size(); ++i)
        if ((back.pixels[i] == kBlack) != (drawn.pixels[i] == kBlack))
            return fail(path, "palette changed transparency at pixel " + std::to_string(i));
    std::string broken = r.rule(back);
    return broken.empty() || fail(path, broken);
}

bool make_wave(const std::string &dir, const WaveResource &r) {
    std::string path = dir + "/" + r.file;
    std::vector<uint8_t> bytes = r.synthesise();
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        if (!file) return fail(path, "cannot write");
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> back((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string broken = check_wave(back, *r.format);
    return broken.empty() || fail(path, broken);
}

int usage() {
    std::fprintf(stderr, "usage: generate_resources OUTPUT_DIR [--preview PREVIEW_DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    std::string out_dir, preview_dir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--preview" && i + 1 < argc)
            preview_dir = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && out_dir.empty())
            out_dir = arg;
        else
            return usage();
    }
    if (out_dir.empty()) return usage();
    std::error_code ec;
    std::filesystem::create_directories(out_dir, ec);
    if (!preview_dir.empty()) std::filesystem::create_directories(preview_dir, ec);

    int failures = 0;
    if (std::string broken = check_fonts(); !broken.empty()) failures += !fail("font", broken);
    for (const BitmapResource &r : bitmap_resources()) failures += !make_bitmap(out_dir, r);
    for (const WaveResource &r : kWaves) failures += !make_wave(out_dir, r);
    if (failures == 0 && !preview_dir.empty() && !write_previews(out_dir, preview_dir)) ++failures;
    if (failures) {
        std::fprintf(stderr, "generate_resources: %d failure(s)\n", failures);
        return 1;
    }
    return 0;
}
