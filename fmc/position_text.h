// The POSITION REF page's texts, computed from the simulator's values alone:
// the position line (latitude, longitude, and the airspeed less the wind
// from ahead) and the change tests that tell when the line is out of date.
#pragma once

#include <cstddef>

#include "host/gauge_abi.h"

struct PositionReading {
    double latitude;      // simulator units (token 0x47)
    double longitude;     // simulator units (token 0x48)
    double airspeed;      // knots (0x3D)
    double windSpeed;     // knots (0x157)
    double windDirection; // degrees (0x158)
    double heading;       // degrees (0x56)
};

// Writes the position line into `text` (capacity bytes, cut to fit), for
// normal values 24 characters: "N33\xB030.0  W000\xB015.0  185". The text
// is built step by step; at the first value that cannot be shown (not a
// finite number, or too large for whole degrees or knots) it stops, leaves
// what it has written and returns false.
bool FormatPositionText(char *text, size_t capacity, const PositionReading *reading);

// The number of change tests (latitude, longitude, airspeed) that find the
// record's value moved away from its previous-value field far enough to
// change the position line: 0 to 3.
int PositionChangeCount(const HostVariable *latitude, const HostVariable *longitude,
                        const HostVariable *airspeed);
