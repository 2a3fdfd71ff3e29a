// LevelOff's arithmetic (see level_off.h).
#include "panel/level_off.h"

#include <cmath>

// Far enough inside the 32-bit range that rounding up by 100 cannot overflow.
#define LEVEL_OFF_LIMIT 2000000000.0

LevelOffCommand LevelOffTarget(double altitudeMetres, double unitSetting, double verticalSpeed)
{
    LevelOffCommand command;
    double altitude;
    if (unitSetting == METRIC_UNIT_SETTING) {
        altitude = altitudeMetres;
        command.event = EVENT_ALTITUDE_SET_METRES;
    } else {
        altitude = altitudeMetres * FEET_PER_METRE;
        command.event = EVENT_ALTITUDE_SET_FEET;
    }
    altitude = std::trunc(altitude);
    if (std::isnan(altitude))
        altitude = 0.0;
    else if (altitude > LEVEL_OFF_LIMIT)
        altitude = LEVEL_OFF_LIMIT;
    else if (altitude < -LEVEL_OFF_LIMIT)
        altitude = -LEVEL_OFF_LIMIT;
    int32_t a = (int32_t)altitude;
    int32_t remainder = a % 100; // carries the sign of a
    int32_t hundreds = a / 100 * 100;
    // Exactly 50 past, a descent or a negative altitude never rounds up.
    if (remainder > 50 && verticalSpeed >= 0.0)
        hundreds += 100;
    command.value = hundreds;
    return command;
}
