// WAVE sounds: finding one among the module's own resources and reading its
// RIFF layout in place. Owns no state.
#pragma once

#include <cstdint>

// The parts of a WAVE sound that a caller asks ParseWave for.
#define WAVE_FORMAT_PART 1u // the "fmt " chunk
#define WAVE_DATA_PART 2u   // the "data" chunk

// Where the parts lie inside the resource's bytes; a part not found (or not
// asked for) is null with length 0.
struct WaveSound {
    const unsigned char *format; // the "fmt " chunk's bytes, as found
    uint32_t formatLength;
    const unsigned char *data;   // the sample bytes of the "data" chunk
    uint32_t dataLength;
};

// Reads a RIFF file of form type WAVE from `size` bytes and finds the asked
// parts. The chunk walk starts after the 12-byte RIFF header and ends at the
// RIFF length plus 8, or at the end of the bytes if that comes first; chunks
// other than the asked ones are skipped, an odd-length chunk is followed by
// one pad byte, and the walk stops as soon as every asked part is found.
// Fails (false) when the header is not RIFF/WAVE, when a "fmt " chunk is
// shorter than 14 bytes, when an asked chunk or a chunk header runs past the
// end of the bytes, or when the walk ends before every asked part is found.
// Never reads outside the `size` bytes, whatever lengths the file claims.
bool ParseWave(const unsigned char *bytes, uint32_t size, unsigned parts, WaveSound *sound);

// Finds the module's own WAVE resource `id` and parses it as above. Fails
// when the module has no such resource or it is not a valid WAVE.
bool FindWave(uint32_t id, unsigned parts, WaveSound *sound);
