// The time scale of the gauges' sleeps, as read from GAUGE_TIME_SCALE: the
// same rule on every system.
#pragma once

// The slowest and fastest scales taken; a value beyond either is held there.
#define TIME_SCALE_MIN 0.001
#define TIME_SCALE_MAX 1000000.0

// The scale a GAUGE_TIME_SCALE text gives: a positive decimal number, held
// within TIME_SCALE_MIN to TIME_SCALE_MAX (an infinite one counts as the
// largest). Anything else, that is no text, an empty one, zero, a negative
// value, not a number, or a number followed by other characters, is refused
// and gives 1, real time.
double TimeScaleFromText(const char *text);
