// The click player: opens the sound device on the first request, turns each
// sound into one static buffer kept for reuse, and rewinds and plays it on
// every request, refilling it when the system reports it lost. State: the
// Player record (first-use flag, device, buffer cache), SoundError and the
// device table in use.
#include "sound/sound_player.h"

#include "sound/sound_device.h"
#include "sound/wave.h"

#include <cstring>

// Each module plays one sound; a further id takes the last entry's place.
#define SOUND_CACHE_SIZE 1

struct SoundPlayer {
    int32_t firstUse;          // the device has not been tried yet
    SoundDeviceObject *device; // kept until SoundRelease; null if opening failed
    int32_t cacheIds[SOUND_CACHE_SIZE];
    SoundBufferObject *cacheBuffers[SOUND_CACHE_SIZE];
    int32_t cacheCount;        // entries in use
};

static constexpr SoundPlayer PlayerInitial = {1, nullptr, {0}, {nullptr}, 0};
static SoundPlayer Player = PlayerInitial;
static const SoundDevice *Device = &SoundPlatformDevice;
int32_t SoundError = 0;

// Copies a sound's samples into its buffer. Fails when there is nothing to
// copy or the buffer cannot be locked. Never copies more than `length` bytes
// from the data, whatever the regions' lengths add up to.
static bool fill_buffer(SoundBufferObject *buffer, const unsigned char *data, uint32_t length)
{
    if (buffer == nullptr || data == nullptr || length == 0)
        return false;
    SoundRegion regions[2] = {{nullptr, 0}, {nullptr, 0}};
    if (Device->lock(buffer, 0, length, regions) < 0)
        return false;
    uint32_t first = regions[0].length < length ? regions[0].length : length;
    if (regions[0].bytes != nullptr && first > 0)
        memcpy(regions[0].bytes, data, first);
    uint32_t rest = length - first;
    uint32_t second = regions[1].length < rest ? regions[1].length : rest;
    if (regions[1].bytes != nullptr && second > 0)
        memcpy(regions[1].bytes, data + first, second);
    Device->unlock(buffer, regions);
    return true;
}

// Makes the buffer for WAVE resource `number`, filled. A buffer that cannot
// be filled is released; returns null on any failure.
static SoundBufferObject *create_buffer(SoundDeviceObject *device, uint32_t number)
{
    WaveSound wave;
    if (!FindWave(number, WAVE_FORMAT_PART | WAVE_DATA_PART, &wave))
        return nullptr;
    SoundBufferObject *buffer = nullptr;
    if (Device->createBuffer(device, wave.format, wave.formatLength, wave.dataLength, &buffer) < 0 ||
        buffer == nullptr)
        return nullptr;
    if (!fill_buffer(buffer, wave.data, wave.dataLength)) {
        Device->release(buffer);
        return nullptr;
    }
    return buffer;
}

// Writes the sound into a buffer whose memory was lost and given back.
static bool reload_buffer(SoundBufferObject *buffer, uint32_t number)
{
    WaveSound wave;
    if (!FindWave(number, WAVE_DATA_PART, &wave))
        return false;
    if (Device->restore(buffer) < 0)
        return false;
    return fill_buffer(buffer, wave.data, wave.dataLength);
}

// Releases a cache entry's buffer and closes the gap.
static void forget_entry(int32_t slot)
{
    if (slot < 0 || slot >= Player.cacheCount || slot >= SOUND_CACHE_SIZE)
        return; // no such entry
    Device->release(Player.cacheBuffers[slot]);
    for (int32_t i = slot; i + 1 < Player.cacheCount && i + 1 < SOUND_CACHE_SIZE; ++i) {
        Player.cacheIds[i] = Player.cacheIds[i + 1];
        Player.cacheBuffers[i] = Player.cacheBuffers[i + 1];
    }
    Player.cacheCount--;
}

// The cache entry holding `id`'s buffer, making it on a miss; -1 when the
// buffer cannot be made.
static int32_t cached_buffer(int32_t id)
{
    for (int32_t i = 0; i < Player.cacheCount; ++i)
        if (Player.cacheIds[i] == id)
            return i;
    SoundBufferObject *buffer = create_buffer(Player.device, (uint16_t)id);
    if (buffer == nullptr)
        return -1;
    if (Player.cacheCount == SOUND_CACHE_SIZE)  /* full: the new sound replaces the last */
        forget_entry(SOUND_CACHE_SIZE - 1);
    int32_t slot = Player.cacheCount++;
    Player.cacheIds[slot] = id;
    Player.cacheBuffers[slot] = buffer;
    return slot;
}

int32_t PlayClick(int32_t id)
{
    if (Player.firstUse) {
        Player.firstUse = 0; // one attempt per module, whatever its outcome
        SoundDeviceObject *device = nullptr;
        int32_t rc = Device->open(&device);
        if (rc < 0) {
            SoundError = rc;
            return rc;
        }
        Player.device = device;
        rc = Device->setCooperativeLevel(device);
        if (rc < 0) {
            // The device stays open: the next request plays without a level.
            SoundError = -1;
            return rc;
        }
    } else if (Player.device == nullptr) {
        SoundError = -4;
        return -4;
    }

    int32_t slot = cached_buffer(id);
    if (slot < 0) {
        SoundError = -5; // nothing cached: the next request tries again
        return -5;
    }
    SoundBufferObject *buffer = Player.cacheBuffers[slot];
    Device->setPosition(buffer, 0);
    int32_t rc = Device->play(buffer);
    SoundError = rc;
    if (rc == SOUND_BUFFER_LOST) {
        rc = Device->restore(buffer);
        if (rc != 0) {
            SoundError = rc;
            return rc;
        }
        if (!reload_buffer(buffer, (uint16_t)id)) {
            // A restored buffer holds no sound: rather than keep it and play
            // silence or noise from then on, drop it so that the next request
            // makes it afresh.
            forget_entry(slot);
            SoundError = -5;
            return -5;
        }
        Device->setPosition(buffer, 0);
        rc = Device->play(buffer);
        SoundError = rc;
        return rc;
    }
    if (rc < 0) {
        SoundError = -3;
        return rc;
    }
    return 0;
}

void SoundRelease(void)
{
    while (Player.cacheCount > 0)
        forget_entry(Player.cacheCount - 1);
    if (Player.device != nullptr)
        Device->close(Player.device);
    Player = PlayerInitial;
}

void SoundUseDevice(const SoundDevice *device)
{
    Device = device != nullptr ? device : &SoundPlatformDevice;
    Player = PlayerInitial;
    SoundError = 0;
}
