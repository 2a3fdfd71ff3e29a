// ParseWave on crafted RIFF files: which parts it finds where, what it
// refuses, and that no claimed length makes it read past the bytes given
// (each file sits in a heap block of exactly its size, so AddressSanitizer
// reports any read beyond it).
#include "sound/wave.h"

#include "tests/unit/sound/riff_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

const unsigned ALL = WAVE_FORMAT_PART | WAVE_DATA_PART;

struct Parsed {
    bool ok;
    long formatOffset; // -1: null
    uint32_t formatLength;
    long dataOffset;
    uint32_t dataLength;
};

Parsed Parse(const Bytes &file, unsigned parts)
{
    std::unique_ptr<unsigned char[]> exact(new unsigned char[file.size()]);
    if (!file.empty())
        memcpy(exact.get(), file.data(), file.size());
    WaveSound sound;
    bool ok = ParseWave(exact.get(), (uint32_t)file.size(), parts, &sound);
    return Parsed{ok, sound.format ? sound.format - exact.get() : -1, sound.formatLength,
                  sound.data ? sound.data - exact.get() : -1, sound.dataLength};
}

Bytes Cut(Bytes b, size_t n)
{
    b.resize(n);
    return b;
}

struct Case {
    const char *name;
    Bytes file;
    unsigned parts;
    Parsed expected;
};

const Parsed FAIL = {false, -1, 0, -1, 0};

TEST(ParseWave, FindsPartsOrFails)
{
    const Bytes fmt16 = PcmFormat(1, 11025, 16, false);
    const Bytes four = {1, 2, 3, 4};
    const Case cases[] = {
        // FMC click: fmt at 20 (18 bytes), fact 38..49, data at 58.
        {"FMC click", FmcClick(), ALL, {true, 20, 18, 58, 628}},
        {"FMC click, data only", FmcClick(), WAVE_DATA_PART, {true, -1, 0, 58, 628}},
        {"FMC click, format only", FmcClick(), WAVE_FORMAT_PART, {true, 20, 18, -1, 0}},
        {"panel click", PanelClick(), ALL, {true, 20, 16, 44, 1534}},
        {"data before fmt", Riff({Chunk("data", four), Chunk("fmt ", fmt16)}), ALL,
         {true, 32, 16, 20, 4}},
        {"fmt of 14 bytes", Riff({Chunk("fmt ", Cut(fmt16, 14)), Chunk("data", four)}), ALL,
         {true, 20, 14, 42, 4}},
        {"fmt of 13 bytes", Riff({Chunk("fmt ", Cut(fmt16, 13)), Chunk("data", four)}), ALL, FAIL},
        {"fmt of 12 bytes, data only asked",
         Riff({Chunk("fmt ", Cut(fmt16, 12)), Chunk("data", four)}), WAVE_DATA_PART,
         {true, -1, 0, 40, 4}},
        // "LIST" of 3 bytes plus its pad: fmt header at 24, body at 32.
        {"odd chunk then pad", Riff({Chunk("LIST", {9, 9, 9}), Chunk("fmt ", fmt16), Chunk("data", four)}),
         ALL, {true, 32, 16, 56, 4}},
        {"odd data length", Riff({Chunk("fmt ", fmt16), Chunk("data", {1, 2, 3, 4, 5})}), ALL,
         {true, 20, 16, 44, 5}},
        {"form type AVI", Riff({Chunk("fmt ", fmt16), Chunk("data", four)}, "AVI "), ALL, FAIL},
        {"no RIFF tag", [&] { Bytes b = PanelClick(); b[3] = 'X'; return b; }(), ALL, FAIL},
        {"no data chunk", Riff({Chunk("fmt ", fmt16), Chunk("LIST", four)}), ALL, FAIL},
        {"no fmt chunk", Riff({Chunk("data", four)}), ALL, FAIL},
        {"empty form", Riff({}), ALL, FAIL},
        // The walk ends at the RIFF length plus 8, or at the end of the bytes.
        {"RIFF length past the end", Riff({Chunk("fmt ", fmt16), Chunk("data", four)}, "WAVE", 0xFFFFFFFF),
         ALL, {true, 20, 16, 44, 4}},
        {"RIFF length stops before data", Riff({Chunk("fmt ", fmt16), Chunk("data", four)}, "WAVE", 28),
         ALL, FAIL},
        {"skipped chunk claims 4 GiB", Riff({Chunk("fact", four, 0xFFFFFFFF), Chunk("fmt ", fmt16), Chunk("data", four)}),
         ALL, FAIL},
        {"data claims more than there is", Riff({Chunk("fmt ", fmt16), Chunk("data", four, 0xFFFFFFF0)}),
         ALL, FAIL},
        {"data one byte short", Riff({Chunk("fmt ", fmt16), Chunk("data", four, 5)}), ALL, FAIL},
        {"fmt claims more than there is", Riff({Chunk("data", four), Chunk("fmt ", fmt16, 1000)}), ALL, FAIL},
        {"nothing", Bytes{}, ALL, FAIL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Parsed got = Parse(c.file, c.parts);
        EXPECT_EQ(got.ok, c.expected.ok);
        EXPECT_EQ(got.formatOffset, c.expected.formatOffset);
        EXPECT_EQ(got.formatLength, c.expected.formatLength);
        EXPECT_EQ(got.dataOffset, c.expected.dataOffset);
        EXPECT_EQ(got.dataLength, c.expected.dataLength);
    }
}

// A file cut anywhere before its end (a truncated resource) is refused:
// the data chunk, last in both clicks, no longer fits.
TEST(ParseWave, RefusesEveryTruncation)
{
    for (const Bytes &file : {FmcClick(), PanelClick()}) {
        for (size_t n = 0; n < file.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_FALSE(Parse(Cut(file, n), ALL).ok);
        }
    }
}

} // namespace
