// Texts of the panel's five windows: each routine turns a simulator value
// into the characters its window shows. Pure functions, no state.
//
// A value too wide for its window (a heading of 1000, an altitude of 100000,
// a V/S of 10000, a Mach of 1.0 or more) is held at the widest value the
// window can show, so the text never runs past the window's characters; a
// value that is not a number shows as 0.
#pragma once

#include <cstddef>

// Characters each window shows (the host's buffer holds one more).
enum WindowLength {
    HDG_WINDOW_LENGTH = 3,
    ALT_WINDOW_LENGTH = 5,
    SPD_WINDOW_LENGTH = 3,
    VS_WINDOW_LENGTH = 5,
    COURSE_WINDOW_LENGTH = 3
};

// Rounds halves away from zero: +0.5 to a positive value, -0.5 to zero or a
// negative one, then drops the fraction.
double RoundHalfAway(double value);

// Each writes at most capacity - 1 characters and a terminating zero.
void HeadingWindowText(double heading, char *text, size_t capacity);       // rounded, "%03d"
void AltitudeWindowText(double altitude, char *text, size_t capacity);     // rounded, "%05d"
void SpeedWindowText(double knots, char *text, size_t capacity);           // truncated, "%03d"
void MachWindowText(double mach, char *text, size_t capacity);             // ".%02d" of mach x 101
void VerticalSpeedWindowText(double speed, char *text, size_t capacity);   // sign column, 4 digits
void CourseWindowText(double course, char *text, size_t capacity);         // truncated, "%03d"
