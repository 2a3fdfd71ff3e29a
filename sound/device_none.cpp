// The sound device of a Linux build made without ALSA: no device. Opening
// it fails as on a machine without a sound card, so the click player
// reports it once and the gauges work in silence. Owns no state.
#include "sound/sound_device.h"

// DirectSound's "no driver" result.
#define NONE_NO_DRIVER ((int32_t)0x88780078u)

static int32_t none_open(SoundDeviceObject **device)
{
    *device = nullptr;
    return NONE_NO_DRIVER;
}

// Never reached: the player asks nothing more of a device it could not open.
static int32_t none_device(SoundDeviceObject *) { return NONE_NO_DRIVER; }
static int32_t none_create(SoundDeviceObject *, const unsigned char *, uint32_t, uint32_t,
                           SoundBufferObject **buffer)
{
    *buffer = nullptr;
    return NONE_NO_DRIVER;
}
static int32_t none_lock(SoundBufferObject *, uint32_t, uint32_t, SoundRegion regions[2])
{
    regions[0] = SoundRegion{nullptr, 0};
    regions[1] = SoundRegion{nullptr, 0};
    return NONE_NO_DRIVER;
}
static int32_t none_unlock(SoundBufferObject *, const SoundRegion *) { return NONE_NO_DRIVER; }
static int32_t none_set_position(SoundBufferObject *, uint32_t) { return NONE_NO_DRIVER; }
static int32_t none_buffer(SoundBufferObject *) { return NONE_NO_DRIVER; }
static void none_release(SoundBufferObject *) {}
static void none_close(SoundDeviceObject *) {}

extern const SoundDevice SoundPlatformDevice = {
    none_open,   none_device,       none_create, none_lock,    none_unlock,
    none_set_position, none_buffer, none_buffer, none_release, none_close,
};
