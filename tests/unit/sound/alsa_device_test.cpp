// The Linux sound device under the player, with ALSA pointed at a
// configuration written by the test: one without any device (as on a
// machine with no sound card) and one whose "default" PCM is ALSA's null
// sink, which takes samples like a sound card and plays nothing.
#include "sound/sound_player.h"

#include "tests/unit/sound/test_resources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const int32_t NO_DRIVER = (int32_t)0x88780078u;

std::string WriteConfig(const char *name, const char *text)
{
    std::string path = ::testing::TempDir() + name;
    FILE *f = fopen(path.c_str(), "w");
    EXPECT_NE(f, nullptr);
    if (f != nullptr) {
        fputs(text, f);
        fclose(f);
    }
    return path;
}

// One test, in this order: the device is opened only once per process, so
// the missing device must come first.
TEST(AlsaDevice, NoDeviceThenNullSink)
{
    setenv("ALSA_CONFIG_PATH", WriteConfig("alsa_none.conf", "").c_str(), 1);
    SoundUseDevice(nullptr);
    EXPECT_EQ(PlayClick(FMC_CLICK), NO_DRIVER);
    EXPECT_EQ(SoundError, NO_DRIVER);
    EXPECT_EQ(PlayClick(FMC_CLICK), -4);

    setenv("ALSA_CONFIG_PATH", WriteConfig("alsa_null.conf", "pcm.default { type null }\n").c_str(), 1);
    SoundUseDevice(nullptr);
    EXPECT_EQ(PlayClick(FMC_CLICK), 0);
    EXPECT_EQ(PlayClick(FMC_CLICK), 0);   // restarts the click still playing
    EXPECT_EQ(PlayClick(PANEL_CLICK), 0); // another format: the PCM is set up again
    EXPECT_EQ(PlayClick(PANEL_CLICK), 0);
    EXPECT_EQ(PlayClick(FMC_CLICK), 0);
    EXPECT_EQ(PlayClick(NOT_A_WAVE), -5);
    unsetenv("ALSA_CONFIG_PATH");
}

} // namespace
