// Window texts: the examples the panel must show, and values too wide for
// their window held to the window's width without writing past the buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "panel/window_text.h"

typedef void (*WindowText)(double, char *, size_t);

struct WindowCase {
    const char *window;
    WindowText format;
    size_t length;
    double value;
    const char *text;
};

static const double NaN = std::numeric_limits<double>::quiet_NaN();
static const double Inf = std::numeric_limits<double>::infinity();

static const WindowCase Cases[] = {
    // What the panel shows.
    {"HDG", HeadingWindowText, 3, 359.4, "359"},
    {"HDG", HeadingWindowText, 3, 359.5, "360"},
    {"HDG", HeadingWindowText, 3, -0.4, "000"},
    {"HDG", HeadingWindowText, 3, 7.0, "007"},
    {"ALT", AltitudeWindowText, 5, 5000.0, "05000"},
    {"ALT", AltitudeWindowText, 5, 4999.5, "05000"},
    {"SPD", SpeedWindowText, 3, 250.9, "250"},
    {"SPD", MachWindowText, 3, 0.78, ".78"},
    {"SPD", MachWindowText, 3, 0.05, ".05"},
    {"V/S", VerticalSpeedWindowText, 5, 1500.0, " 1500"},
    {"V/S", VerticalSpeedWindowText, 5, 0.0, " 0000"},
    {"V/S", VerticalSpeedWindowText, 5, -500.0, "-0500"},
    {"V/S", VerticalSpeedWindowText, 5, -999.0, "-0999"},
    {"V/S", VerticalSpeedWindowText, 5, -999.5, "-999"},
    {"V/S", VerticalSpeedWindowText, 5, -1500.0, "-1500"},
    {"course", CourseWindowText, 3, 45.9, "045"},
    // Too wide for the window: held at the widest value it shows.
    {"HDG", HeadingWindowText, 3, 1000.0, "999"},
    {"HDG", HeadingWindowText, 3, -100.0, "-99"},
    {"ALT", AltitudeWindowText, 5, 100000.0, "99999"},
    {"ALT", AltitudeWindowText, 5, -10000.0, "-9999"},
    {"SPD", SpeedWindowText, 3, 1000.0, "999"},
    {"SPD", MachWindowText, 3, 0.99, ".99"},
    {"SPD", MachWindowText, 3, 1.0, ".99"},
    {"SPD", MachWindowText, 3, -0.5, ".-9"},
    {"V/S", VerticalSpeedWindowText, 5, 10000.0, " 9999"},
    {"V/S", VerticalSpeedWindowText, 5, -10000.0, "-9999"},
    {"course", CourseWindowText, 3, 1e300, "999"},
    {"course", CourseWindowText, 3, -Inf, "-99"},
    // Not a number shows as zero.
    {"HDG", HeadingWindowText, 3, NaN, "000"},
    {"V/S", VerticalSpeedWindowText, 5, NaN, " 0000"},
    {"SPD", MachWindowText, 3, NaN, ".00"},
};

TEST(WindowText, ShowsEachValueWithinItsWindow)
{
    for (const WindowCase &c : Cases) {
        // The host's buffer holds the window's characters and a zero; the
        // bytes after it must stay untouched.
        char buffer[16];
        memset(buffer, '#', sizeof buffer);
        c.format(c.value, buffer, c.length + 1);
        EXPECT_STREQ(buffer, c.text) << c.window << " " << c.value;
        EXPECT_EQ(std::string(buffer + c.length + 1, sizeof buffer - c.length - 1),
                  std::string(sizeof buffer - c.length - 1, '#'))
            << c.window << " " << c.value;
    }
}

TEST(WindowText, RoundsHalvesAwayFromZero)
{
    EXPECT_EQ(RoundHalfAway(2.5), 3.0);
    EXPECT_EQ(RoundHalfAway(-2.5), -3.0);
    EXPECT_EQ(RoundHalfAway(-0.4), 0.0);
    EXPECT_EQ(RoundHalfAway(2.4999), 2.0);
}
