// Numbers and positions as plan sources write them, read without the locale
// (a decimal comma in the user's settings changes nothing): plain decimals,
// and latitude or longitude texts in degrees, minutes and seconds or decimal
// minutes with any non-digit as separator.
#pragma once

#include <optional>
#include <string_view>

namespace fmcplan {

// A decimal number filling the whole text (blanks around it allowed, a
// leading "+" too); nothing when the text is not one.
std::optional<double> ParseNumber(std::string_view text);
// A decimal number at the start of the text, the rest ignored.
std::optional<double> ParseLeadingNumber(std::string_view text);

// A latitude or longitude text: a hemisphere letter (N, S, E, W) first or
// last, then degrees, minutes and seconds, each of which may carry a
// fraction, separated by anything that is not a digit ("N47° 26' 58.80\"",
// "N59* 52.88'", "S33 56 47.5"); or a signed decimal number of degrees.
// `latitude` says which letters belong. Nothing when it cannot be read or
// lies outside the range.
std::optional<double> ParseAngle(std::string_view text, bool latitude);

} // namespace fmcplan
