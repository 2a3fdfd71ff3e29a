// The sound device on Linux: ALSA's "default" PCM for playback and sound
// buffers held in memory. Playing a buffer stops whatever the PCM still plays
// and queues the buffer's samples from its position without waiting; a click
// is far shorter than the PCM's ring, so the caller never blocks. State: the
// AlsaDevice record (the open PCM, the format it is set up for, the buffers
// made), released when the player closes it and at the latest when the
// library is unloaded.
#include "sound/sound_device.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Failure codes in DirectSound's terms.
#define ALSA_NO_DRIVER ((int32_t)0x88780078u)     // no sound device
#define ALSA_BAD_FORMAT ((int32_t)0x88780064u)    // a format this device cannot play
#define ALSA_INVALID_PARAM ((int32_t)0x80070057u)
#define ALSA_OUT_OF_MEMORY ((int32_t)0x8007000Eu)
#define ALSA_GENERIC ((int32_t)0x80004005u)

// How much sound the PCM's ring holds, in microseconds: several clicks long.
#define CLICK_LATENCY_US 250000

struct SoundBufferObject {
    SoundDeviceObject *device;
    snd_pcm_format_t format;
    unsigned channels;
    unsigned rate;
    unsigned frameBytes;
    uint32_t position;         // where the next play starts, in bytes
    uint32_t size;
    unsigned char *bytes;
    SoundBufferObject *next;   // the device's list of buffers
};

struct SoundDeviceObject {
    int tried;                 // ALSA was asked for the device
    snd_pcm_t *pcm;            // null until opened
    int configured;            // the PCM is set up for the format below
    snd_pcm_format_t format;
    unsigned channels;
    unsigned rate;
    SoundBufferObject *buffers;
};

static SoundDeviceObject AlsaDevice = {0, nullptr, 0, SND_PCM_FORMAT_UNKNOWN, 0, 0, nullptr};

static uint16_t read_u16(const unsigned char *p) { return (uint16_t)(p[0] | p[1] << 8); }

static uint32_t read_u32(const unsigned char *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static int32_t alsa_result(long err)
{
    if (err >= 0)
        return 0;
    switch (-err) {
    case ESTRPIPE: return SOUND_BUFFER_LOST; // suspended: prepare it again
    case ENOMEM: return ALSA_OUT_OF_MEMORY;
    case EINVAL: return ALSA_INVALID_PARAM;
    default: return ALSA_GENERIC;
    }
}

// ALSA reports a missing device on standard error; the gauge stays silent.
static void alsa_quiet(const char *, int, const char *, int, const char *, ...) {}

static int32_t alsa_open(SoundDeviceObject **device)
{
    *device = nullptr;
    if (AlsaDevice.pcm == nullptr) {
        // The handler is process-wide: put the default back at once, so that
        // nothing points into this library after it is unloaded.
        AlsaDevice.tried = 1;
        snd_lib_error_set_handler(alsa_quiet);
        int rc = snd_pcm_open(&AlsaDevice.pcm, "default", SND_PCM_STREAM_PLAYBACK,
                              SND_PCM_NONBLOCK);
        snd_lib_error_set_handler(nullptr);
        if (rc < 0) {
            AlsaDevice.pcm = nullptr;
            return ALSA_NO_DRIVER;
        }
        AlsaDevice.configured = 0;
    }
    *device = &AlsaDevice;
    return 0;
}

// Nothing to share with other windows: ALSA mixes for every program alike.
static int32_t alsa_set_cooperative_level(SoundDeviceObject *) { return 0; }

// Reads a PCM "fmt " chunk: tag 1, 1 to 8 channels, 8, 16, 24 or 32 bits.
static bool read_format(const unsigned char *format, uint32_t formatLength,
                        SoundBufferObject *buffer)
{
    if (format == nullptr || formatLength < 16 || read_u16(format) != 1)
        return false;
    unsigned channels = read_u16(format + 2);
    unsigned rate = read_u32(format + 4);
    unsigned blockAlign = read_u16(format + 12);
    unsigned bits = read_u16(format + 14);
    switch (bits) {
    case 8: buffer->format = SND_PCM_FORMAT_U8; break;
    case 16: buffer->format = SND_PCM_FORMAT_S16_LE; break;
    case 24: buffer->format = SND_PCM_FORMAT_S24_3LE; break;
    case 32: buffer->format = SND_PCM_FORMAT_S32_LE; break;
    default: return false;
    }
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 192000 ||
        blockAlign != channels * bits / 8)
        return false;
    buffer->channels = channels;
    buffer->rate = rate;
    buffer->frameBytes = blockAlign;
    return true;
}

static int32_t alsa_create_buffer(SoundDeviceObject *device, const unsigned char *format,
                                  uint32_t formatLength, uint32_t dataLength,
                                  SoundBufferObject **buffer)
{
    *buffer = nullptr;
    if (device == nullptr || dataLength == 0)
        return ALSA_INVALID_PARAM;
    SoundBufferObject *made = static_cast<SoundBufferObject *>(calloc(1, sizeof *made));
    if (made == nullptr)
        return ALSA_OUT_OF_MEMORY;
    if (!read_format(format, formatLength, made)) {
        free(made);
        return ALSA_BAD_FORMAT;
    }
    made->bytes = static_cast<unsigned char *>(calloc(dataLength, 1));
    if (made->bytes == nullptr) {
        free(made);
        return ALSA_OUT_OF_MEMORY;
    }
    made->size = dataLength;
    made->device = device;
    made->next = device->buffers;
    device->buffers = made;
    *buffer = made;
    return 0;
}

// The buffer's memory is plain memory: one region, never wrapped.
static int32_t alsa_lock(SoundBufferObject *buffer, uint32_t offset, uint32_t length,
                         SoundRegion regions[2])
{
    regions[0] = SoundRegion{nullptr, 0};
    regions[1] = SoundRegion{nullptr, 0};
    if (offset > buffer->size || length > buffer->size - offset)
        return ALSA_INVALID_PARAM;
    regions[0] = SoundRegion{buffer->bytes + offset, length};
    return 0;
}

static int32_t alsa_unlock(SoundBufferObject *, const SoundRegion *) { return 0; }

static int32_t alsa_set_position(SoundBufferObject *buffer, uint32_t offset)
{
    if (offset > buffer->size)
        return ALSA_INVALID_PARAM;
    buffer->position = offset;
    return 0;
}

static int32_t alsa_play(SoundBufferObject *buffer)
{
    SoundDeviceObject *device = buffer->device;
    snd_pcm_t *pcm = device->pcm;
    // Dropping what is queued makes a repeated click start over instead of
    // sounding twice.
    snd_pcm_drop(pcm);
    int rc;
    if (!device->configured || device->format != buffer->format ||
        device->channels != buffer->channels || device->rate != buffer->rate) {
        device->configured = 0;
        rc = snd_pcm_set_params(pcm, buffer->format, SND_PCM_ACCESS_RW_INTERLEAVED,
                                buffer->channels, buffer->rate, 1, CLICK_LATENCY_US);
        if (rc < 0)
            return alsa_result(rc);
        device->configured = 1;
        device->format = buffer->format;
        device->channels = buffer->channels;
        device->rate = buffer->rate;
    } else {
        rc = snd_pcm_prepare(pcm);
        if (rc < 0)
            return alsa_result(rc);
    }
    snd_pcm_uframes_t frames = (buffer->size - buffer->position) / buffer->frameBytes;
    if (frames == 0)
        return 0;
    // Non-blocking: whatever does not fit in the ring now is left out.
    snd_pcm_sframes_t written = snd_pcm_writei(pcm, buffer->bytes + buffer->position, frames);
    if (written < 0)
        return alsa_result(written);
    // The ring starts by itself only once full; a click never fills it.
    if (snd_pcm_state(pcm) == SND_PCM_STATE_PREPARED) {
        rc = snd_pcm_start(pcm);
        if (rc < 0)
            return alsa_result(rc);
    }
    return 0;
}

// The samples live in the buffer's own memory and are never lost; only a
// suspended PCM needs preparing again.
static int32_t alsa_restore(SoundBufferObject *buffer)
{
    return alsa_result(snd_pcm_prepare(buffer->device->pcm));
}

static void alsa_release(SoundBufferObject *buffer)
{
    for (SoundBufferObject **link = &buffer->device->buffers; *link != nullptr;
         link = &(*link)->next) {
        if (*link == buffer) {
            *link = buffer->next;
            break;
        }
    }
    free(buffer->bytes);
    free(buffer);
}

// Closes the PCM and frees any buffer still made; the next open starts over.
static void alsa_close(SoundDeviceObject *device)
{
    while (device->buffers != nullptr)
        alsa_release(device->buffers);
    if (device->pcm != nullptr)
        snd_pcm_close(device->pcm);
    device->pcm = nullptr;
    device->configured = 0;
}

// Unloading the library closes the PCM and frees the buffers if the player
// has not (a library unloaded without its gauge killed). ALSA may be
// unloaded with this library, taking the only pointer to the configuration
// it read for the open: that configuration is freed too (ALSA reads it
// again if another library in the process opens a device later).
__attribute__((destructor)) static void alsa_unload(void)
{
    alsa_close(&AlsaDevice);
    if (AlsaDevice.tried)
        snd_config_update_free_global();
    AlsaDevice.tried = 0;
}

extern const SoundDevice SoundPlatformDevice = {
    alsa_open,   alsa_set_cooperative_level, alsa_create_buffer, alsa_lock,
    alsa_unlock, alsa_set_position,          alsa_play,          alsa_restore,
    alsa_release, alsa_close,
};
