// Number parsing for simhost scripts: event and token numbers, offsets and
// coordinates in hex (0x6d) or decimal, and variable values as 64-bit
// floats. Pure functions, no state. Each returns nothing when the whole
// token is not a number of its kind or does not fit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// An unsigned 32-bit word: decimal or 0x-prefixed hex digits only.
std::optional<uint32_t> ParseWord(std::string_view text);

// A signed 32-bit integer: an optional '-' and then a word.
std::optional<int32_t> ParseInt(std::string_view text);

// A variable value: a word as above, or a decimal floating-point number
// ("1.5", "-2e3", "nan", "inf").
std::optional<double> ParseValue(std::string_view text);

// A wind as the simulator's two variables take it: "DIR/KT", the direction
// it blows from in degrees (0 to 360) and its speed in knots (0 to 250),
// each a decimal number ("270/35", "045/12.5").
struct Wind {
    double fromDeg = 0.0;
    double speedKt = 0.0;
};
std::optional<Wind> ParseWind(std::string_view text);
