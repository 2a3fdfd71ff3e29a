// The position line of the POSITION REF page and its change tests. Pure
// functions; no state.
#include <cmath>
#include <cstdint>

#include "fmc/position_text.h"
#include "fmc/screen.h"
#include "fmc/variables.h"
#include "host/bounded_text.h"

#define POSITION_PI 3.14159265359
#define LONGITUDE_COLUMN 10
// Scales of the change tests: a test finds a change when the value crosses
// a multiple of 10 latitude units or of 2031616 longitude units (both well
// under the tenth of a minute shown), or a whole knot.
#define LATITUDE_STEP 0.1
#define LONGITUDE_STEP 4.92219002016129e-7

// Drops the fraction of x into *whole. False when x is not a number or its
// whole part does not fit an int32 (of either sign, so that abs() is safe).
static bool WholePart(double x, int32_t *whole)
{
    if (!(x > -2147483648.0 && x < 2147483648.0))
        return false;
    *whole = (int32_t)x;
    return true;
}

// "N33\xB030.0": the hemisphere letter, whole degrees in `digits` places,
// then minutes and tenths of a minute, all truncated.
static bool AngleText(char *text, size_t capacity, char hemisphere, int digits, double degrees)
{
    double magnitude = std::fabs(degrees);
    int32_t whole = 0;
    if (!WholePart(magnitude, &whole))
        return false;
    double minutes = (magnitude - whole) * 60.0;
    int32_t m = (int32_t)minutes;
    int32_t tenths = (int32_t)((minutes - m) * 10.0);
    // Both fractions are below one, and a product of a number below one
    // rounds below its factor, so minutes never read 60 nor tenths 10.
    TextWriter w = TextWriterStart(text, capacity); // "%c%0*d\xB0%02d.%1d"
    TextWriteChar(&w, hemisphere);
    TextWriteInt(&w, whole, digits, true);
    TextWriteChar(&w, '\xB0');
    TextWriteInt(&w, m, 2, true);
    TextWriteChar(&w, '.');
    TextWriteInt(&w, tenths, 1, false);
    return true;
}

bool FormatPositionText(char *text, size_t capacity, const PositionReading *reading)
{
    if (capacity == 0)
        return false;
    text[0] = '\0';
    double lat = LatitudeDegrees(reading->latitude);
    double lon = LongitudeDegrees(reading->longitude);

    if (!AngleText(text, capacity, lat >= 0.0 ? 'N' : 'S', 2, lat))
        return false;
    TextAppend(text, capacity, "   ");
    char lonText[DATA_ENTRY_SIZE];
    if (!AngleText(lonText, sizeof lonText, lon >= 0.0 ? 'E' : 'W', 3, lon))
        return false;
    TextPutAt(text, capacity, LONGITUDE_COLUMN, lonText); // over the third blank
    TextAppend(text, capacity, "  ");

    // Only a wind from ahead counts: one from the side or behind is taken
    // as square to the nose.
    int32_t angle = 0;
    if (!WholePart(reading->windDirection - reading->heading, &angle))
        return false;
    if (std::abs(angle) >= 90 && std::abs(angle) <= 270)
        angle = 90;
    int32_t speed = 0;
    if (!WholePart(reading->airspeed - std::cos(angle * POSITION_PI / 180.0) * reading->windSpeed,
                   &speed))
        return false;
    TextWriter w = TextWriterAppend(text, capacity);
    TextWriteInt(&w, speed, 3, true); // "%03d"
    return true;
}

int PositionChangeCount(const HostVariable *latitude, const HostVariable *longitude,
                        const HostVariable *airspeed)
{
    int changes = 0;
    if (std::trunc(latitude->previous * LATITUDE_STEP) != std::trunc(latitude->value * LATITUDE_STEP))
        ++changes;
    if (std::trunc(longitude->previous * LONGITUDE_STEP) !=
        std::trunc(longitude->value * LONGITUDE_STEP))
        ++changes;
    if (std::trunc(airspeed->previous) != std::trunc(airspeed->value))
        ++changes;
    return changes;
}
