// WAVE sounds: finds a WAVE resource of the module and walks its RIFF chunks
// in place, bounded by the resource's size. Owns no state.
#include "sound/wave.h"

#include "host/gauge_frame.h"
#include "platform/platform.h"

#include <cstring>

static uint32_t read_u32(const unsigned char *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static bool is_tag(const unsigned char *p, const char *tag) { return memcmp(p, tag, 4) == 0; }

static bool walk_chunks(const unsigned char *bytes, uint32_t size, unsigned parts,
                        WaveSound *sound)
{
    const bool wantFormat = (parts & WAVE_FORMAT_PART) != 0;
    const bool wantData = (parts & WAVE_DATA_PART) != 0;
    bool haveFormat = false, haveData = false;
    if (bytes == nullptr || size < 12)
        return false;
    if (!is_tag(bytes, "RIFF") || !is_tag(bytes + 8, "WAVE"))
        return false;
    // Positions are 64-bit: a RIFF or chunk length near 4 GiB must not wrap.
    uint64_t end = 8 + (uint64_t)read_u32(bytes + 4);
    if (end > size)  /* a RIFF length that claims more than there is */
        end = size;
    uint64_t pos = 12;
    while (pos < end) {
        if (pos + 8 > size)  /* chunk header cut off */
            return false;
        const unsigned char *tag = bytes + pos;
        const uint32_t n = read_u32(bytes + pos + 4);
        pos += 8;
        if (is_tag(tag, "fmt ") && wantFormat && !haveFormat) {
            if (n < 14 || pos + n > size)
                return false;
            sound->format = bytes + pos;
            sound->formatLength = n;
            haveFormat = true;
            if (!wantData || haveData)
                return true;
        } else if (is_tag(tag, "data") && wantData && !haveData) {
            // A cut-off data chunk is refused rather than played short: its
            // length is the size of the sound buffer made for it.
            if (pos + n > size)
                return false;
            sound->data = bytes + pos;
            sound->dataLength = n;
            haveData = true;
            if (!wantFormat || haveFormat)
                return true;
        }
        pos += (uint64_t)n + (n & 1);
    }
    return false;
}

bool ParseWave(const unsigned char *bytes, uint32_t size, unsigned parts, WaveSound *sound)
{
    *sound = WaveSound{nullptr, 0, nullptr, 0};
    if (walk_chunks(bytes, size, parts, sound))
        return true;
    *sound = WaveSound{nullptr, 0, nullptr, 0}; // no half answers
    return false;
}

bool FindWave(uint32_t id, unsigned parts, WaveSound *sound)
{
    uint32_t size = 0;
    const unsigned char *bytes = PlatformFindResource(ModuleHandle, "WAVE", id, &size);
    if (bytes == nullptr) {
        *sound = WaveSound{nullptr, 0, nullptr, 0};
        return false;
    }
    return ParseWave(bytes, size, parts, sound);
}
