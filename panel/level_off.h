// The arithmetic of the push-to-level-off control: the aircraft's altitude
// rounded to hundreds in the display unit, and the key event that sets it as
// the selected altitude. Pure, no state.
#pragma once

#include <cstdint>

#define EVENT_ALTITUDE_SET_FEET 0x1024Cu   // value in feet
#define EVENT_ALTITUDE_SET_METRES 0x101F3u // value in metres
#define METRIC_UNIT_SETTING 2.0
#define FEET_PER_METRE 3.28084

struct LevelOffCommand {
    uint32_t event;
    int32_t value; // sent as the event's u32 value
};

// altitude in metres, the simulator's unit setting and the vertical speed.
// The altitude (in feet unless the setting is metric) is cut to whole units
// and to hundreds; it rounds up only when more than 50 units past a hundred
// while the aircraft is not descending. An altitude beyond what a 32-bit
// value holds is held at +/-2,000,000,000 (not a number gives 0).
LevelOffCommand LevelOffTarget(double altitudeMetres, double unitSetting, double verticalSpeed);
