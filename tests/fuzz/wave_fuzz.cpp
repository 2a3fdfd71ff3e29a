// Fuzz target: WAVE resource bytes through the click player. The input's
// first byte chooses how the stand-in sound device behaves (where locking
// splits the buffer into two regions, whether play reports the buffer lost
// or fails, whether the restore fails); the rest is served as the module's
// WAVE resource. Each input starts a fresh player and clicks three times:
// the parse and buffer fill, the cached replay, and the refill of a lost
// buffer; then releases the player as kill does. The stand-in's buffers are heap blocks of exactly the size asked,
// so a fill past a buffer's end is caught.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/gauge_abi.h"
#include "platform/platform.h"
#include "sound/sound_device.h"
#include "sound/sound_player.h"

HostHandle ModuleHandle = 0;

static const uint8_t *Resource = nullptr;
static uint32_t ResourceSize = 0;
static uint8_t Behaviour = 0;

const unsigned char *PlatformFindResource(uintptr_t, const char *type, uint32_t id,
                                          uint32_t *size)
{
    if (strcmp(type, "WAVE") != 0 || id != 2001 || Resource == nullptr)
        return nullptr;
    *size = ResourceSize;
    return Resource;
}

struct SoundDeviceObject {
    int unused;
};
struct SoundBufferObject {
    unsigned char *bytes;
    uint32_t size;
};
static SoundDeviceObject Device;
// The buffers made and not released.
#define MAX_LIVE 8
static SoundBufferObject *Live[MAX_LIVE];
static uint32_t LiveBuffers = 0;

static int Opened = 0; // devices open
static int32_t fake_open(SoundDeviceObject **device)
{
    ++Opened;
    *device = &Device;
    return 0;
}
static int32_t fake_level(SoundDeviceObject *) { return 0; }
static int32_t fake_create(SoundDeviceObject *, const unsigned char *format, uint32_t formatLength,
                           uint32_t dataLength, SoundBufferObject **buffer)
{
    // The format is read as a device would read it: every byte it says it has.
    volatile unsigned char sum = 0;
    for (uint32_t i = 0; i < formatLength; ++i)
        sum = (unsigned char)(sum + format[i]);
    if (dataLength == 0 || dataLength > (1u << 24))
        return -1;
    SoundBufferObject *made = (SoundBufferObject *)calloc(1, sizeof *made);
    made->bytes = (unsigned char *)malloc(dataLength);
    made->size = dataLength;
    *buffer = made;
    if (LiveBuffers == MAX_LIVE)
        abort(); // the player never holds more than its one buffer
    Live[LiveBuffers++] = made;
    return 0;
}
// Two regions split where the behaviour byte says (as a ring buffer wraps).
static int32_t fake_lock(SoundBufferObject *buffer, uint32_t offset, uint32_t length,
                         SoundRegion regions[2])
{
    if (offset > buffer->size || length > buffer->size - offset)
        return -1;
    uint32_t first = (Behaviour & 1) != 0 ? length / 2 : length;
    regions[0] = SoundRegion{buffer->bytes + offset, first};
    regions[1] = SoundRegion{first < length ? buffer->bytes + offset + first : nullptr,
                             length - first};
    return 0;
}
static int32_t fake_unlock(SoundBufferObject *, const SoundRegion *) { return 0; }
static int32_t fake_position(SoundBufferObject *buffer, uint32_t offset)
{
    return offset <= buffer->size ? 0 : -1;
}
static int Plays = 0;
static int32_t fake_play(SoundBufferObject *)
{
    ++Plays;
    if ((Behaviour & 2) != 0 && Plays == 2)
        return SOUND_BUFFER_LOST;
    if ((Behaviour & 4) != 0 && Plays == 3)
        return -3;
    return 0;
}
static int32_t fake_restore(SoundBufferObject *) { return (Behaviour & 8) != 0 ? -7 : 0; }
static void fake_release(SoundBufferObject *buffer)
{
    for (uint32_t i = 0; i < LiveBuffers; ++i)
        if (Live[i] == buffer) {
            Live[i] = Live[--LiveBuffers];
            free(buffer->bytes);
            free(buffer);
            return;
        }
    abort(); // released twice, or never made
}

static void fake_close(SoundDeviceObject *) { --Opened; }

// The player starts out with the system's device; this target never uses it.
extern const SoundDevice SoundPlatformDevice = {fake_open, fake_level, fake_create, fake_lock,
                                                fake_unlock, fake_position, fake_play,
                                                fake_restore, fake_release, fake_close};
static const SoundDevice FakeDevice = {fake_open, fake_level, fake_create, fake_lock,
                                       fake_unlock, fake_position, fake_play, fake_restore,
                                       fake_release, fake_close};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    Behaviour = data[0];
    Resource = data + 1;
    ResourceSize = (uint32_t)(size - 1);
    Plays = 0;
    SoundUseDevice(&FakeDevice);
    PlayClick(2001);
    PlayClick(2001);
    PlayClick(2001);
    // The player keeps at most one buffer for its one sound, and releasing
    // the player (as kill does) gives back the buffer and the device.
    if (LiveBuffers > 1)
        abort();
    SoundRelease();
    if (LiveBuffers != 0 || Opened != 0)
        abort();
    return 0;
}
