// The rule for GAUGE_TIME_SCALE's text. No state.
#include "platform/time_scale.h"

#include <cmath>
#include <cstdlib>

double TimeScaleFromText(const char *text)
{
    if (text == nullptr || *text == '\0')
        return 1.0;
    char *end = nullptr;
    double value = strtod(text, &end);
    while (*end == ' ' || *end == '\t')
        ++end;
    if (end == text || *end != '\0' || std::isnan(value) || !(value > 0.0))
        return 1.0;
    // A scale so small that a sleep would last for years, or so large that
    // every sleep is nothing, is held at the nearest one that means something
    // (and keeps a sleep's length within what the system can wait for).
    if (value < TIME_SCALE_MIN)
        return TIME_SCALE_MIN;
    if (value > TIME_SCALE_MAX)
        return TIME_SCALE_MAX;
    return value;
}
