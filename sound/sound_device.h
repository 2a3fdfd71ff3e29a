// The sound device as the click player sees it: a table of plain functions
// over an opaque device and its sound buffers, with results in DirectSound's
// terms (0 success, negative failure codes). One backend per system defines
// SoundPlatformDevice: device_dsound.cpp (Windows) and device_alsa.cpp
// (Linux). The player calls through the table so that a test can put a
// device in its place that fails at any step. Owns no state.
#pragma once

#include <cstdint>

struct SoundDeviceObject; // the backend's device, opaque to the player
struct SoundBufferObject; // one static sound buffer of that device

// A buffer whose memory the system took back; Restore gives it back, empty.
// Same value as DirectSound's DSERR_BUFFERLOST.
#define SOUND_BUFFER_LOST ((int32_t)0x88780096u)

// One of the two regions that locking a buffer gives; length 0 when unused.
struct SoundRegion {
    unsigned char *bytes;
    uint32_t length;
};

struct SoundDevice {
    // Opens the default sound device. Fails where the system has none.
    int32_t (*open)(SoundDeviceObject **device);
    // Shares the device with the other programs, tied to the foreground
    // window (the normal level).
    int32_t (*setCooperativeLevel)(SoundDeviceObject *device);
    // Creates a static buffer of `dataLength` bytes for sound in the format
    // given by the bytes of a WAVE "fmt " chunk (`formatLength` of them).
    int32_t (*createBuffer)(SoundDeviceObject *device, const unsigned char *format,
                            uint32_t formatLength, uint32_t dataLength,
                            SoundBufferObject **buffer);
    // Gives the buffer's bytes from `offset` for `length` in up to two
    // regions (the second one empty unless the span wraps).
    int32_t (*lock)(SoundBufferObject *buffer, uint32_t offset, uint32_t length,
                    SoundRegion regions[2]);
    int32_t (*unlock)(SoundBufferObject *buffer, const SoundRegion regions[2]);
    // Sets the byte offset the next play starts from.
    int32_t (*setPosition)(SoundBufferObject *buffer, uint32_t offset);
    // Plays the buffer once from its position, stopping the buffer's own
    // sound if it still plays. SOUND_BUFFER_LOST when its memory was lost.
    int32_t (*play)(SoundBufferObject *buffer);
    // Gives a lost buffer its memory back; its content must be written again.
    int32_t (*restore)(SoundBufferObject *buffer);
    void (*release)(SoundBufferObject *buffer);
    // Closes the device; the player has released its buffers first.
    void (*close)(SoundDeviceObject *device);
};

extern const SoundDevice SoundPlatformDevice;
