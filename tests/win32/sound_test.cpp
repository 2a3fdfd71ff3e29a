// The click player on the real DirectSound of a machine without a sound
// device (Wine with no audio driver): the first click reports the device's
// failure, every later one -4 at once, and the device is never tried again.
// The program itself is the module whose WAVE resource 2001 is played.
#include "host/gauge_frame.h"
#include "sound/sound_player.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// In a gauge the load entry point records this; here it is the program.
HostHandle ModuleHandle = 0;

TEST(SoundWithoutDevice, FirstClickReportsTheDeviceFailureThenMinusFour)
{
    ModuleHandle = (HostHandle)GetModuleHandleA(nullptr);
    SoundUseDevice(nullptr); // the real DirectSound device layer, never tried yet
    int32_t first = PlayClick(2001);
    if (first == 0)
        GTEST_SKIP() << "this machine has a sound device";
    EXPECT_LT(first, 0);
    EXPECT_NE(first, -4);
    EXPECT_EQ(SoundError, first);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PlayClick(2001), -4);
        EXPECT_EQ(SoundError, -4);
    }
}
