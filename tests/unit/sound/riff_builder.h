// Builds RIFF/WAVE bytes for the sound tests: chunks with their pad byte,
// PCM format chunks, and the two click formats the gauges carry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

inline void PutU16(Bytes &b, uint32_t v)
{
    b.push_back((unsigned char)v);
    b.push_back((unsigned char)(v >> 8));
}

inline void PutU32(Bytes &b, uint32_t v)
{
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}

// A chunk: tag, length (the body's unless `length` says otherwise), body,
// and a pad byte after an odd body.
inline Bytes Chunk(const char *tag, const Bytes &body, int64_t length = -1)
{
    Bytes b(tag, tag + 4);
    PutU32(b, length < 0 ? (uint32_t)body.size() : (uint32_t)length);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2 != 0)
        b.push_back(0);
    return b;
}

// "RIFF", its length (true unless `riffLength` says otherwise), form type,
// then the chunks.
inline Bytes Riff(const std::vector<Bytes> &chunks, const char *form = "WAVE",
                  int64_t riffLength = -1)
{
    Bytes body(form, form + 4);
    for (const Bytes &c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b{'R', 'I', 'F', 'F'};
    PutU32(b, riffLength < 0 ? (uint32_t)body.size() : (uint32_t)riffLength);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A PCM "fmt " body; `withExtension` adds the 2-byte cbSize of 0.
inline Bytes PcmFormat(uint32_t channels, uint32_t rate, uint32_t bits, bool withExtension)
{
    Bytes b;
    uint32_t align = channels * bits / 8;
    PutU16(b, 1);
    PutU16(b, channels);
    PutU32(b, rate);
    PutU32(b, rate * align);
    PutU16(b, align);
    PutU16(b, bits);
    if (withExtension)
        PutU16(b, 0);
    return b;
}

inline Bytes Samples(uint32_t n, unsigned seed)
{
    Bytes b(n);
    for (uint32_t i = 0; i < n; ++i)
        b[i] = (unsigned char)(i * 7 + seed);
    return b;
}

// The FMC's click: stereo, 22050 Hz, 8 bits, an 18-byte format chunk and a
// "fact" chunk before the 628 data bytes.
inline Bytes FmcClick()
{
    Bytes fact;
    PutU32(fact, 314);
    return Riff({Chunk("fmt ", PcmFormat(2, 22050, 8, true)), Chunk("fact", fact),
                 Chunk("data", Samples(628, 1))});
}

// The panel's click: mono, 11025 Hz, 16 bits, a 16-byte format chunk and
// 1534 data bytes.
inline Bytes PanelClick()
{
    return Riff({Chunk("fmt ", PcmFormat(1, 11025, 16, false)), Chunk("data", Samples(1534, 2))});
}
