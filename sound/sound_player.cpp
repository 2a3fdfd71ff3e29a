// Placeholder until the click player lands: reports no sound device.
#include "sound/sound_player.h"

int32_t PlayClick(int32_t id)
{
    (void)id;
    return -4;
}
