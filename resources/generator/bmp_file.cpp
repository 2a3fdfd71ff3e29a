// Palette reduction (kept colours plus a median cut of the rest) and the
// .bmp file writer and reader.
#include "bmp_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

namespace {

// Packs a colour into one integer, red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so
// the histogram and lookup maps can key on it; rgb_of unpacks the same layout.
uint32_t key_of(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }
Rgb rgb_of(uint32_t k) { return {uint8_t(k >> 16), uint8_t(k >> 8), uint8_t(k)}; }

// One distinct colour and the number of pixels that have it; the count weights both where a box is
// split and its mean colour.
struct Counted {
    Rgb colour;
    uint32_t count;
};

// Splits the colours into `slots` boxes by repeatedly halving, at the
// weighted median, the box with the widest channel range; each box gives its
// weighted mean colour.
std::vector<Rgb> median_cut(std::vector<Counted> colours, size_t slots) {
    std::vector<std::vector<Counted>> boxes;
    if (!colours.empty()) boxes.push_back(std::move(colours));
    // Returns the widest channel spread in a box and sets channel to it; only a strictly larger
    // spread replaces, so ties go to red, then green. Starting at -1 means a zero-spread box still
    // names a channel.
    auto range_of = [](const std::vector<Counted> &b, int &channel) {
        int best = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 255, hi = 0;
            for (const Counted &c : b) {
                int v = ch == 0 ? c.colour.r : ch == 1 ? c.colour.g : c.colour.b;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            if (hi - lo > best) {
                best = hi - lo;
                channel = ch;
            }
        }
        return best;
    };
    while (boxes.size() < slots) {
        size_t pick = boxes.size();
        int pick_channel = 0, widest = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            int ch = 0;
            int r = range_of(boxes[i], ch);
            // The colours come from a histogram, so they are distinct and any box of two or more
            // has a spread above zero. Single-colour boxes are never picked.
            if (boxes[i].size() > 1 && r > widest) {
                widest = r;
                pick = i;
                pick_channel = ch;
            }
        }
        if (pick == boxes.size()) break;  // every box is a single colour
        std::vector<Counted> &b = boxes[pick];
        auto channel = [pick_channel](const Counted &c) {
            return pick_channel == 0 ? c.colour.r : pick_channel == 1 ? c.colour.g : c.colour.b;
        };
        // Ties on the channel fall back to the whole colour key, so the same input always splits
        // the same way.
        std::sort(b.begin(), b.end(), [&](const Counted &a, const Counted &c) {
            return channel(a) != channel(c) ? channel(a) < channel(c)
                                            : key_of(a.colour) < key_of(c.colour);
        });
        uint64_t total = 0, run = 0;
        for (const Counted &c : b) total += c.count;
        // The cut sits where the running count first reaches half the total. The loop stops one
        // short of the end, so both halves keep at least one colour. For counts 1, 1, 10 it ends
        // with cut 2, giving {1, 1} and {10}.
        size_t cut = 1;
        for (size_t i = 0; i + 1 < b.size(); ++i) {
            run += b[i].count;
            cut = i + 1;
            if (run * 2 >= total) break;
        }
        std::vector<Counted> upper(b.begin() + long(cut), b.end());
        b.resize(cut);
        boxes.push_back(std::move(upper));
    }
    std::vector<Rgb> result;
    for (const auto &b : boxes) {
        double r = 0, g = 0, bl = 0, n = 0;
        for (const Counted &c : b) {
            r += c.colour.r * double(c.count);
            g += c.colour.g * double(c.count);
            bl += c.colour.b * double(c.count);
            n += c.count;
        }
        // n is never zero, since every box holds at least one colour counted at least once; adding
        // 0.5 rounds to the nearest value.
        Rgb mean{uint8_t(r / n + 0.5), uint8_t(g / n + 0.5), uint8_t(bl / n + 0.5)};
        if (mean == kBlack) mean = {1, 1, 1};  // black is reserved for transparency
        result.push_back(mean);
    }
    return result;
}

void put16(std::vector<uint8_t> &out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t> &out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
uint32_t get16(const std::vector<uint8_t> &in, size_t at) { return in[at] | in[at + 1] << 8; }
uint32_t get32(const std::vector<uint8_t> &in, size_t at) {
    return get16(in, at) | get16(in, at + 2) << 16;
}

}  // namespace

// Entry 0 is black, the transparent colour. When the image has at most 256 distinct colours, each
// one gets its own exact entry after black.
PaletteImage reduce_to_palette(const Canvas &c, const std::vector<Rgb> &keep) {
    std::map<uint32_t, uint32_t> histogram;
    for (Rgb p : c.pixels) ++histogram[key_of(p)];

    std::vector<Rgb> palette{kBlack};
    auto in_palette = [&](Rgb colour) {
        return std::find(palette.begin(), palette.end(), colour) != palette.end();
    };
    if (histogram.size() <= 256) {
        for (auto [k, n] : histogram)
            if (!in_palette(rgb_of(k))) palette.push_back(rgb_of(k));
    } else {
        // Otherwise the kept colours go in first, then the most frequent colours until there are
        // 96 entries, then a median cut of the rest fills the remaining slots. With one kept
        // colour, 94 frequent ones follow and the cut gets 160 slots.
        for (Rgb k : keep)
            if (!in_palette(k)) palette.push_back(k);
        // The most frequent colours are the flat areas: keep them exact too.
        std::vector<Counted> by_count;
        for (auto [k, n] : histogram) by_count.push_back({rgb_of(k), n});
        // The histogram is read in key order, so a stable sort leaves equal counts in key order
        // and the palette is the same on every run.
        std::stable_sort(by_count.begin(), by_count.end(),
                         [](const Counted &a, const Counted &b) { return a.count > b.count; });
        for (const Counted &c2 : by_count) {
            if (palette.size() >= 96) break;
            if (!in_palette(c2.colour)) palette.push_back(c2.colour);
        }
        std::vector<Counted> rest;
        for (const Counted &c2 : by_count)
            if (!in_palette(c2.colour)) rest.push_back(c2);
        // A box mean can equal an entry already present; such duplicates are dropped so no two
        // indices share a colour.
        for (Rgb m : median_cut(std::move(rest), 256 - palette.size()))
            if (!in_palette(m)) palette.push_back(m);
    }

    PaletteImage image;
    image.width = c.width;
    image.height = c.height;
    image.indices.resize(c.pixels.size());
    // Caches each distinct colour's chosen index, so the palette search runs once per colour
    // rather than once per pixel.
    std::map<uint32_t, uint8_t> nearest;
    for (size_t i = 0; i < c.pixels.size(); ++i) {
        Rgb p = c.pixels[i];
        auto found = nearest.find(key_of(p));
        if (found == nearest.end()) {
            uint8_t best = 0;
            long best_d = -1;
            for (size_t e = 0; e < palette.size(); ++e) {
                // Only a black pixel may map to the black entry, so no drawn colour turns
                // transparent. A black pixel has distance 0 to entry 0 and keeps index 0.
                if (palette[e] == kBlack && !(p == kBlack)) continue;
                long dr = p.r - palette[e].r, dg = p.g - palette[e].g, db = p.b - palette[e].b;
                // Weighted squared distance that counts green most. For a pixel 10,20,30 against
                // an entry 12,20,27 this gives 2*4 + 0 + 3*9 = 35.
                long d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
                if (best_d < 0 || d < best_d) {
                    best_d = d;
                    best = uint8_t(e);
                }
            }
            found = nearest.emplace(key_of(p), best).first;
        }
        image.indices[i] = found->second;
    }
    // Padding with black makes exactly 256 entries, which is what the writer emits and the reader
    // insists on.
    palette.resize(256, kBlack);
    image.palette = palette;
    return image;
}

bool write_bmp(const std::string &path, const PaletteImage &image) {
    // Each row is padded to a multiple of four bytes: width 30 gives a stride of 32, and width 707
    // gives 708.
    const uint32_t stride = (uint32_t(image.width) + 3) & ~3u;
    const uint32_t pixel_bytes = stride * uint32_t(image.height);
    // A 14-byte file header, a 40-byte info header and 256 four-byte palette entries put the
    // pixels at byte 1078.
    const uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + pixel_bytes);  // file size
    put32(out, 0);                     // two reserved words
    put32(out, offset);                // where the rows start
    put32(out, 40);                    // info header size
    put32(out, uint32_t(image.width));
    put32(out, uint32_t(image.height));  // positive: bottom-up rows
    put16(out, 1);                       // planes
    put16(out, 8);                       // bits per pixel
    put32(out, 0);                       // uncompressed
    put32(out, pixel_bytes);
    put32(out, 2835);  // 72 dots per inch, in dots per metre
    put32(out, 2835);
    put32(out, 256);  // palette entries used
    put32(out, 0);    // all of them important
    // Palette entries are stored blue, green, red, then a zero byte.
    for (Rgb p : image.palette) {
        out.push_back(p.b);
        out.push_back(p.g);
        out.push_back(p.r);
        out.push_back(0);
    }
    // Rows are written from the bottom image row up, to match the positive height.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) out.push_back(image.indices[size_t(y) * image.width + x]);
        for (uint32_t pad = uint32_t(image.width); pad < stride; ++pad) out.push_back(0);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(out.data()), std::streamsize(out.size()));
    // The result is false if the stream failed at any point during the write.
    return bool(file);
}

bool read_bmp(const std::string &path, Canvas &out, int &bits_per_pixel, int &palette_size,
              std::string &error) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // 54 bytes covers both headers, so the fixed-offset reads below stay inside the data.
    if (in.size() < 54 || in[0] != 'B' || in[1] != 'M') {
        error = "not a bitmap file";
        return false;
    }
    if (get32(in, 2) != in.size()) {
        error = "file size field " + std::to_string(get32(in, 2)) + " but file has " +
                std::to_string(in.size()) + " bytes";
        return false;
    }
    uint32_t offset = get32(in, 10);
    int width = int(get32(in, 18));
    int height = int(get32(in, 22));
    bits_per_pixel = int(get16(in, 28));
    palette_size = int(get32(in, 46));
    // Accepts only the layout write_bmp produces. A negative (top-down) height becomes a negative
    // int and is refused by the height check.
    if (get32(in, 14) != 40 || get32(in, 30) != 0 || bits_per_pixel != 8 || width <= 0 ||
        height <= 0 || palette_size != 256 || offset != 14 + 40 + 256 * 4) {
        error = "not an uncompressed bottom-up 8-bit bitmap with a 256-colour palette";
        return false;
    }
    uint32_t stride = (uint32_t(width) + 3) & ~3u;
    // Both the size field and the real length must equal stride times height; this also keeps
    // every pixel read below inside the buffer.
    if (get32(in, 34) != stride * uint32_t(height) || in.size() != offset + stride * uint32_t(height)) {
        error = "pixel data size does not match the dimensions";
        return false;
    }
    out = Canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Image row y is file row height-1-y, and each index selects the palette entry at 54 +
            // index*4, read back from its blue, green, red order.
            uint8_t index = in[offset + size_t(height - 1 - y) * stride + x];
            size_t entry = 54 + size_t(index) * 4;
            out.set(x, y, {in[entry + 2], in[entry + 1], in[entry]});
        }
    return true;
}
