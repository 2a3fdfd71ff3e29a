// Decoding device-independent bitmaps as gauge resources hold them, and
// refusing malformed ones without reading past their bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "simhost/dib.h"

// A DIB: header, palette (0x00RRGGBB entries), then rows as given (already
// in stored order and padded).
static std::vector<unsigned char> dib(int32_t width, int32_t height, uint16_t bits,
                                      const std::vector<uint32_t> &palette,
                                      const std::vector<unsigned char> &rows, uint32_t compression = 0)
{
    std::vector<unsigned char> out(40);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
    put32(0, 40);
    put32(4, (uint32_t)width);
    put32(8, (uint32_t)height);
    out[12] = 1;
    out[14] = (unsigned char)bits;
    put32(16, compression);
    put32(32, (uint32_t)palette.size());
    for (uint32_t colour : palette) {
        out.push_back((unsigned char)colour);
        out.push_back((unsigned char)(colour >> 8));
        out.push_back((unsigned char)(colour >> 16));
        out.push_back(0);
    }
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

static Bitmap decode(const std::vector<unsigned char> &bytes)
{
    Bitmap bitmap;
    std::string why;
    EXPECT_TRUE(DecodeDib(bytes.data(), bytes.size(), &bitmap, &why)) << why;
    return bitmap;
}

TEST(Dib, PaletteBottomUpRows)
{
    // 3x2, 8 bits: stored bottom row first, rows padded to 4 bytes.
    auto bytes = dib(3, 2, 8, {0x000000, 0xFF0000, 0x00FF00},
                     {2, 2, 2, 0, /* bottom */ 1, 0, 1, 0 /* top */});
    Bitmap b = decode(bytes);
    ASSERT_EQ(b.width, 3);
    ASSERT_EQ(b.height, 2);
    EXPECT_EQ(b.at(0, 0), 0xFF0000u);
    EXPECT_EQ(b.at(1, 0), 0x000000u);
    EXPECT_EQ(b.at(2, 1), 0x00FF00u);
}

TEST(Dib, TrueColourTopDown)
{
    // 2x2, 24 bits, negative height: top row first; BGR byte order.
    auto bytes = dib(2, -2, 24, {},
                     {0x30, 0x20, 0x10, 0xFF, 0xFF, 0xFF, 0, 0, /* top */
                      0, 0, 0, 0x01, 0x02, 0x03, 0, 0 /* bottom */});
    Bitmap b = decode(bytes);
    EXPECT_EQ(b.at(0, 0), 0x102030u);
    EXPECT_EQ(b.at(1, 0), 0xFFFFFFu);
    EXPECT_EQ(b.at(1, 1), 0x030201u);
}

TEST(Dib, OneAndFourBitPixels)
{
    Bitmap one = decode(dib(9, 1, 1, {0x000000, 0xFFFFFF}, {0xA0, 0x80, 0, 0}));
    EXPECT_EQ(one.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(one.at(1, 0), 0x000000u);
    EXPECT_EQ(one.at(2, 0), 0xFFFFFFu);
    EXPECT_EQ(one.at(8, 0), 0xFFFFFFu);
    // An index past a short palette draws black.
    Bitmap four = decode(dib(2, 1, 4, {0x000000, 0x112233}, {0x1F, 0, 0, 0}));
    EXPECT_EQ(four.at(0, 0), 0x112233u);
    EXPECT_EQ(four.at(1, 0), 0x000000u);
}

TEST(Dib, MalformedBytesAreRefused)
{
    auto good = dib(3, 2, 8, {0, 0xFF0000}, std::vector<unsigned char>(8, 1));
    struct Case {
        const char *what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"header cut", std::vector<unsigned char>(good.begin(), good.begin() + 39)},
        {"rows cut", std::vector<unsigned char>(good.begin(), good.end() - 1)},
        {"rle", dib(3, 2, 8, {0}, std::vector<unsigned char>(8, 0), 1)},
        {"16 bits", dib(1, 1, 16, {}, std::vector<unsigned char>(4, 0))},
        {"zero width", dib(0, 2, 8, {0}, {})},
        {"huge", dib(0x7FFFFFFF, 0x7FFFFFFF, 24, {}, {})},
        {"most negative height", dib(1, INT32_MIN, 24, {}, {})},
        {"palette too large", dib(1, 1, 1, {0, 0, 0}, {0, 0, 0, 0})},
    };
    for (const Case &c : cases) {
        Bitmap b;
        std::string why;
        EXPECT_FALSE(DecodeDib(c.bytes.data(), c.bytes.size(), &b, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    std::vector<unsigned char> hugeHeader = good;
    hugeHeader[0] = 0xFF;
    hugeHeader[1] = 0xFF;
    Bitmap b;
    std::string why;
    EXPECT_FALSE(DecodeDib(hugeHeader.data(), hugeHeader.size(), &b, &why));
}
