// PlayClick's outcomes over a sound device that can fail at each step: what
// each request returns, what it leaves in SoundError, and which device calls
// it makes. A lost buffer cannot be produced on demand on a real device, so
// the test device stands in for the system's.
#include "sound/sound_device.h"
#include "sound/sound_player.h"

#include "tests/unit/sound/riff_builder.h"
#include "tests/unit/sound/test_resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const int32_t FAILED = (int32_t)0x80004005u;
const int32_t NO_DRIVER = (int32_t)0x88780078u;

struct FakeBuffer {
    Bytes format;
    Bytes head, tail; // the two regions a lock gives
    uint32_t position;
    bool lost;
};

// The test device: results to give at each step, and a log of the calls.
struct Fake {
    int32_t open = 0, coop = 0, create = 0, lock = 0, play = 0, restore = 0;
    uint32_t split = UINT32_MAX; // bytes in a lock's first region
    std::vector<std::string> log;
    std::vector<std::unique_ptr<FakeBuffer>> made; // kept after release, for inspection
};
Fake F;
char DeviceToken;

FakeBuffer *of(SoundBufferObject *b) { return reinterpret_cast<FakeBuffer *>(b); }
uint32_t size_of(FakeBuffer *b) { return (uint32_t)(b->head.size() + b->tail.size()); }

int32_t fake_open(SoundDeviceObject **device)
{
    F.log.push_back("open");
    *device = F.open < 0 ? nullptr : reinterpret_cast<SoundDeviceObject *>(&DeviceToken);
    return F.open;
}

int32_t fake_coop(SoundDeviceObject *device)
{
    F.log.push_back(device == reinterpret_cast<SoundDeviceObject *>(&DeviceToken) ? "coop" : "coop?");
    return F.coop;
}

int32_t fake_create(SoundDeviceObject *, const unsigned char *format, uint32_t formatLength,
                    uint32_t dataLength, SoundBufferObject **buffer)
{
    F.log.push_back("create " + std::to_string(dataLength));
    *buffer = nullptr;
    if (F.create < 0)
        return F.create;
    auto b = std::make_unique<FakeBuffer>();
    b->format.assign(format, format + formatLength);
    uint32_t first = dataLength < F.split ? dataLength : F.split;
    b->head.assign(first, 0);
    b->tail.assign(dataLength - first, 0);
    *buffer = reinterpret_cast<SoundBufferObject *>(b.get());
    F.made.push_back(std::move(b));
    return 0;
}

int32_t fake_lock(SoundBufferObject *buffer, uint32_t offset, uint32_t length, SoundRegion r[2])
{
    F.log.push_back("lock");
    FakeBuffer *b = of(buffer);
    if (b->lost)
        return SOUND_BUFFER_LOST;
    if (F.lock < 0)
        return F.lock;
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(length, size_of(b));
    r[0] = SoundRegion{b->head.data(), (uint32_t)b->head.size()};
    r[1] = SoundRegion{b->tail.empty() ? nullptr : b->tail.data(), (uint32_t)b->tail.size()};
    return 0;
}

int32_t fake_unlock(SoundBufferObject *, const SoundRegion *)
{
    F.log.push_back("unlock");
    return 0;
}

int32_t fake_set_position(SoundBufferObject *buffer, uint32_t offset)
{
    F.log.push_back("pos " + std::to_string(offset));
    of(buffer)->position = offset;
    return 0;
}

// A sound that plays moves its position on: a request that does not rewind
// shows here as a play from the middle.
int32_t fake_play(SoundBufferObject *buffer)
{
    FakeBuffer *b = of(buffer);
    F.log.push_back("play@" + std::to_string(b->position));
    if (b->lost)
        return SOUND_BUFFER_LOST;
    if (F.play < 0)
        return F.play;
    b->position = size_of(b) / 2;
    return 0;
}

// A restored buffer has memory again, but not the sound.
int32_t fake_restore(SoundBufferObject *buffer)
{
    F.log.push_back("restore");
    if (F.restore != 0)
        return F.restore;
    FakeBuffer *b = of(buffer);
    b->lost = false;
    b->head.assign(b->head.size(), 0xEE);
    b->tail.assign(b->tail.size(), 0xEE);
    return 0;
}

void fake_release(SoundBufferObject *buffer)
{
    F.log.push_back("release " + std::to_string(size_of(of(buffer))));
}

void fake_close(SoundDeviceObject *device)
{
    F.log.push_back(device == reinterpret_cast<SoundDeviceObject *>(&DeviceToken) ? "close" : "close?");
}

const SoundDevice FakeDevice = {fake_open,         fake_coop, fake_create,  fake_lock,
                                fake_unlock,       fake_set_position,       fake_play,
                                fake_restore,      fake_release, fake_close};

void lose_buffers()
{
    for (auto &b : F.made)
        b->lost = true;
}

Bytes content(const FakeBuffer *b)
{
    Bytes all = b->head;
    all.insert(all.end(), b->tail.begin(), b->tail.end());
    return all;
}

class PlayClickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        F = Fake{};
        SoundUseDevice(&FakeDevice);
    }
    void TearDown() override { SoundUseDevice(nullptr); }
};

struct Click {
    std::function<void()> before;
    int32_t id;
    int32_t result;
    int32_t soundError;
    std::vector<std::string> log;
};

struct Case {
    const char *name;
    std::vector<Click> clicks;
};

typedef std::vector<std::string> Log;
const Log FIRST = {"open", "coop", "create 628", "lock", "unlock", "pos 0", "play@0"};
const Log MAKE = {"create 628", "lock", "unlock", "pos 0", "play@0"};
const Log AGAIN = {"pos 0", "play@0"}; // rewound although the last click still plays
const Log LOST_REFILLED = {"pos 0", "play@0", "restore", "restore", "lock", "unlock", "pos 0", "play@0"};

void nothing() {}

TEST_F(PlayClickTest, Outcomes)
{
    const Case cases[] = {
        {"plays, then only rewinds and plays",
         {{nothing, FMC_CLICK, 0, 0, FIRST}, {nothing, FMC_CLICK, 0, 0, AGAIN}}},
        {"no device: tried once, then -4",
         {{[] { F.open = NO_DRIVER; }, FMC_CLICK, NO_DRIVER, NO_DRIVER, {"open"}},
          {[] { F.open = 0; }, FMC_CLICK, -4, -4, {}},
          {nothing, FMC_CLICK, -4, -4, {}}}},
        {"cooperative level refused: not played, next click plays",
         {{[] { F.coop = FAILED; }, FMC_CLICK, FAILED, -1, {"open", "coop"}},
          {nothing, FMC_CLICK, 0, 0, MAKE}}},
        {"buffer creation fails: next click tries again",
         {{[] { F.create = FAILED; }, FMC_CLICK, -5, -5, {"open", "coop", "create 628"}},
          {[] { F.create = 0; }, FMC_CLICK, 0, 0, MAKE}}},
        {"fill fails: buffer released, next click tries again",
         {{[] { F.lock = FAILED; }, FMC_CLICK, -5, -5, {"open", "coop", "create 628", "lock", "release 628"}},
          {[] { F.lock = 0; }, FMC_CLICK, 0, 0, MAKE}}},
        {"no such resource", {{nothing, MISSING_WAVE, -5, -5, {"open", "coop"}}, {nothing, MISSING_WAVE, -5, -5, {}}}},
        {"fmt chunk shorter than 14 bytes", {{nothing, SHORT_FORMAT_WAVE, -5, -5, {"open", "coop"}}}},
        {"not a WAVE form", {{nothing, NOT_A_WAVE, -5, -5, {"open", "coop"}}}},
        {"play fails: -3, buffer kept",
         {{[] { F.play = FAILED; }, FMC_CLICK, FAILED, -3, FIRST},
          {[] { F.play = 0; }, FMC_CLICK, 0, 0, AGAIN}}},
        {"lost, restore fails, then restored on the next click",
         {{nothing, FMC_CLICK, 0, 0, FIRST},
          {[] { lose_buffers(); F.restore = FAILED; }, FMC_CLICK, FAILED, FAILED, {"pos 0", "play@0", "restore"}},
          {[] { F.restore = 0; }, FMC_CLICK, 0, 0, LOST_REFILLED}}},
        {"lost, restored, refill fails: buffer dropped and made again",
         {{nothing, FMC_CLICK, 0, 0, FIRST},
          {[] { lose_buffers(); F.lock = FAILED; }, FMC_CLICK, -5, -5,
           {"pos 0", "play@0", "restore", "restore", "lock", "release 628"}},
          {[] { F.lock = 0; }, FMC_CLICK, 0, 0, MAKE}}},
        {"lost, restored, refilled and played",
         {{nothing, FMC_CLICK, 0, 0, FIRST}, {lose_buffers, FMC_CLICK, 0, 0, LOST_REFILLED},
          {nothing, FMC_CLICK, 0, 0, AGAIN}}},
        {"lost, refilled, second play fails",
         {{nothing, FMC_CLICK, 0, 0, FIRST},
          {[] { lose_buffers(); F.play = FAILED; }, FMC_CLICK, FAILED, FAILED, LOST_REFILLED}}},
        {"a second sound takes the one cache entry",
         {{nothing, FMC_CLICK, 0, 0, FIRST},
          {nothing, PANEL_CLICK, 0, 0, {"create 1534", "lock", "unlock", "release 628", "pos 0", "play@0"}},
          {nothing, FMC_CLICK, 0, 0, {"create 628", "lock", "unlock", "release 1534", "pos 0", "play@0"}}}},
        {"the resource number is the id's low 16 bits",
         {{nothing, 0x10000 + FMC_CLICK, 0, 0, FIRST}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        F = Fake{};
        SoundUseDevice(&FakeDevice);
        int n = 0;
        for (const Click &click : c.clicks) {
            SCOPED_TRACE("click " + std::to_string(++n));
            click.before();
            F.log.clear();
            EXPECT_EQ(PlayClick(click.id), click.result);
            EXPECT_EQ(SoundError, click.soundError);
            EXPECT_EQ(F.log, click.log);
        }
    }
}

// The buffer gets the "fmt " chunk as found and the data bytes, also when a
// lock gives them in two regions.
// SoundRelease, as a gauge's kill calls it: whatever the player holds is
// released and closed, and the next click opens the device again.
TEST_F(PlayClickTest, ReleaseClosesWhatIsOpenAndStartsOver)
{
    struct ReleaseCase {
        const char *name;
        std::function<void()> before;
        Log released;
    } cases[] = {
        {"never clicked", nothing, {}},
        {"played", [] { PlayClick(FMC_CLICK); }, {"release 628", "close"}},
        {"two sounds, one kept", [] { PlayClick(FMC_CLICK); PlayClick(PANEL_CLICK); },
         {"release 1534", "close"}},
        {"cooperative level refused: device open, no buffer",
         [] { F.coop = FAILED; PlayClick(FMC_CLICK); F.coop = 0; }, {"close"}},
        {"no device", [] { F.open = NO_DRIVER; PlayClick(FMC_CLICK); F.open = 0; }, {}},
    };
    for (const ReleaseCase &c : cases) {
        SCOPED_TRACE(c.name);
        F = Fake{};
        SoundUseDevice(&FakeDevice);
        c.before();
        F.log.clear();
        SoundRelease();
        EXPECT_EQ(F.log, c.released);
        F.log.clear();
        SoundRelease(); // nothing is released twice
        EXPECT_EQ(F.log, Log{});
        EXPECT_EQ(PlayClick(FMC_CLICK), 0);
        EXPECT_EQ(F.log, FIRST);
    }
}

TEST_F(PlayClickTest, BufferHoldsTheResourceAsFound)
{
    struct {
        int32_t id;
        Bytes file;
        size_t formatAt, formatLength, dataAt, dataLength;
    } sounds[] = {{FMC_CLICK, FmcClick(), 20, 18, 58, 628}, {PANEL_CLICK, PanelClick(), 20, 16, 44, 1534}};
    for (const auto &s : sounds) {
        SCOPED_TRACE(s.id);
        F = Fake{};
        F.split = 100;
        SoundUseDevice(&FakeDevice);
        ASSERT_EQ(PlayClick(s.id), 0);
        ASSERT_EQ(F.made.size(), 1u);
        const FakeBuffer *b = F.made[0].get();
        EXPECT_EQ(b->format, Bytes(s.file.begin() + s.formatAt, s.file.begin() + s.formatAt + s.formatLength));
        EXPECT_EQ(b->tail.size(), s.dataLength - 100);
        EXPECT_EQ(content(b), Bytes(s.file.begin() + s.dataAt, s.file.begin() + s.dataAt + s.dataLength));
    }
}

TEST_F(PlayClickTest, LostBufferIsRefilledFromTheResource)
{
    ASSERT_EQ(PlayClick(PANEL_CLICK), 0);
    lose_buffers();
    ASSERT_EQ(PlayClick(PANEL_CLICK), 0);
    ASSERT_EQ(F.made.size(), 1u);
    Bytes file = PanelClick();
    EXPECT_EQ(content(F.made[0].get()), Bytes(file.begin() + 44, file.end()));
}

} // namespace
