// Window texts of the guidance panel (see window_text.h). Every value is
// brought into the range its format can show before it is converted to an
// integer, so no conversion overflows and no text is wider than its window.
#include "panel/window_text.h"

#include <cmath>

#include "host/bounded_text.h"

double RoundHalfAway(double value)
{
    return std::trunc(value > 0.0 ? value + 0.5 : value - 0.5);
}

// A whole-numbered value held within [low, high]; not-a-number gives 0.
static int bounded_int(double whole, int low, int high)
{
    if (std::isnan(whole))
        return 0;
    if (whole < low)
        return low;
    if (whole > high)
        return high;
    return (int)whole;
}

void HeadingWindowText(double heading, char *text, size_t capacity)
{
    TextFormat(text, capacity, "%03d", bounded_int(RoundHalfAway(heading), -99, 999));
}

void AltitudeWindowText(double altitude, char *text, size_t capacity)
{
    TextFormat(text, capacity, "%05d", bounded_int(RoundHalfAway(altitude), -9999, 99999));
}

void SpeedWindowText(double knots, char *text, size_t capacity)
{
    TextFormat(text, capacity, "%03d", bounded_int(std::trunc(knots), -99, 999));
}

// The Mach number shows as its hundredths, scaled by 101 rather than 100 as
// the simulator's own display does; Mach 1 and above stays at ".99".
void MachWindowText(double mach, char *text, size_t capacity)
{
    TextFormat(text, capacity, ".%02d", bounded_int(std::trunc(mach * 101.0), -9, 99));
}

// Five characters: a sign column and four digits. Below -999 the format's own
// minus sign leads, so -999.5 shows as "-999" and -1500 as "-1500".
void VerticalSpeedWindowText(double speed, char *text, size_t capacity)
{
    if (speed < -999.0)
        TextFormat(text, capacity, "%04d", bounded_int(std::trunc(speed), -9999, -999));
    else if (speed < 0.0)
        TextFormat(text, capacity, "-%04d", bounded_int(std::trunc(-speed), 0, 999));
    else
        TextFormat(text, capacity, " %04d", bounded_int(std::trunc(speed), 0, 9999));
}

void CourseWindowText(double course, char *text, size_t capacity)
{
    TextFormat(text, capacity, "%03d", bounded_int(std::trunc(course), -99, 999));
}
