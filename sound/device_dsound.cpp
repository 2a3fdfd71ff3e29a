// The sound device on Windows: DirectSound's default device and its static
// secondary buffers, one to a sound. Owns no state: the device and buffer
// objects belong to the player that opened and made them, and that releases
// them when its gauge is killed.
#include "sound/sound_device.h"

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstddef>
#include <cstring>

static_assert(DSERR_BUFFERLOST == SOUND_BUFFER_LOST, "lost-buffer code differs from DirectSound's");
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes, packed");
#if defined(__i386__)
// The first buffer description, understood by every DirectSound version.
static_assert(sizeof(DSBUFFERDESC1) == 20, "buffer description is 20 bytes");
#endif

// Static buffer; frequency, pan and volume control; the accurate play cursor.
#define CLICK_BUFFER_FLAGS                                                            \
    (DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | \
     DSBCAPS_GETCURRENTPOSITION2)
static_assert(CLICK_BUFFER_FLAGS == 0x100e2, "buffer flags");

// Room for a format's extension bytes (a WAVEFORMATEXTENSIBLE needs 22).
#define FORMAT_EXTENSION_MAX 64

static IDirectSound *device_of(SoundDeviceObject *device)
{
    return reinterpret_cast<IDirectSound *>(device);
}

static IDirectSoundBuffer *buffer_of(SoundBufferObject *buffer)
{
    return reinterpret_cast<IDirectSoundBuffer *>(buffer);
}

static int32_t dsound_open(SoundDeviceObject **device)
{
    IDirectSound *ds = nullptr;
    HRESULT rc = DirectSoundCreate(nullptr, &ds, nullptr);
    *device = SUCCEEDED(rc) ? reinterpret_cast<SoundDeviceObject *>(ds) : nullptr;
    return rc;
}

static int32_t dsound_set_cooperative_level(SoundDeviceObject *device)
{
    return device_of(device)->SetCooperativeLevel(GetForegroundWindow(), DSSCL_NORMAL);
}

static int32_t dsound_create_buffer(SoundDeviceObject *device, const unsigned char *format,
                                    uint32_t formatLength, uint32_t dataLength,
                                    SoundBufferObject **buffer)
{
    // DirectSound reads a whole WAVEFORMATEX and, for formats other than PCM,
    // cbSize bytes after it. The chunk is copied so that neither read goes
    // past its end: a 14- or 16-byte chunk gets a zero cbSize, and a cbSize
    // that claims more than the chunk holds is cut to what it holds.
    alignas(4) unsigned char copy[sizeof(WAVEFORMATEX) + FORMAT_EXTENSION_MAX] = {};
    memcpy(copy, format, formatLength < sizeof copy ? formatLength : sizeof copy);
    uint16_t extension = 0;
    if (formatLength >= sizeof(WAVEFORMATEX)) {
        memcpy(&extension, copy + offsetof(WAVEFORMATEX, cbSize), sizeof extension);
        uint32_t held = formatLength - (uint32_t)sizeof(WAVEFORMATEX);
        if (held > FORMAT_EXTENSION_MAX)
            held = FORMAT_EXTENSION_MAX;
        if (extension > held)
            extension = (uint16_t)held;
    }
    memcpy(copy + offsetof(WAVEFORMATEX, cbSize), &extension, sizeof extension);

    DSBUFFERDESC1 desc;
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = CLICK_BUFFER_FLAGS;
    desc.dwBufferBytes = dataLength;
    desc.dwReserved = 0;
    desc.lpwfxFormat = reinterpret_cast<LPWAVEFORMATEX>(copy);
    IDirectSoundBuffer *made = nullptr;
    HRESULT rc = device_of(device)->CreateSoundBuffer(reinterpret_cast<LPCDSBUFFERDESC>(&desc),
                                                      &made, nullptr);
    *buffer = SUCCEEDED(rc) ? reinterpret_cast<SoundBufferObject *>(made) : nullptr;
    return rc;
}

static int32_t dsound_lock(SoundBufferObject *buffer, uint32_t offset, uint32_t length,
                           SoundRegion regions[2])
{
    void *first = nullptr, *second = nullptr;
    DWORD firstLength = 0, secondLength = 0;
    HRESULT rc = buffer_of(buffer)->Lock(offset, length, &first, &firstLength, &second,
                                         &secondLength, 0);
    if (FAILED(rc)) {
        regions[0] = SoundRegion{nullptr, 0};
        regions[1] = SoundRegion{nullptr, 0};
        return rc;
    }
    regions[0] = SoundRegion{static_cast<unsigned char *>(first), (uint32_t)firstLength};
    regions[1] = SoundRegion{static_cast<unsigned char *>(second), (uint32_t)secondLength};
    return rc;
}

static int32_t dsound_unlock(SoundBufferObject *buffer, const SoundRegion regions[2])
{
    return buffer_of(buffer)->Unlock(regions[0].bytes, regions[0].length, regions[1].bytes,
                                     regions[1].length);
}

static int32_t dsound_set_position(SoundBufferObject *buffer, uint32_t offset)
{
    return buffer_of(buffer)->SetCurrentPosition(offset);
}

// Once, no looping; a static buffer that still plays restarts from the new
// position instead of sounding twice.
static int32_t dsound_play(SoundBufferObject *buffer) { return buffer_of(buffer)->Play(0, 0, 0); }

static int32_t dsound_restore(SoundBufferObject *buffer) { return buffer_of(buffer)->Restore(); }

static void dsound_release(SoundBufferObject *buffer) { buffer_of(buffer)->Release(); }

static void dsound_close(SoundDeviceObject *device) { device_of(device)->Release(); }

extern const SoundDevice SoundPlatformDevice = {
    dsound_open,   dsound_set_cooperative_level, dsound_create_buffer, dsound_lock,
    dsound_unlock, dsound_set_position,          dsound_play,          dsound_restore,
    dsound_release, dsound_close,
};
