// Locale-free number and position readers for plan sources.
#include "fmcplan/numbers.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "fmcplan/lines.h"

namespace fmcplan {

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

// from_chars on the text, with a leading "+" allowed; sets `used`.
static std::optional<double> read_number(std::string_view s, size_t *used)
{
    size_t skip = 0;
    if (!s.empty() && s[0] == '+' && (s.size() < 2 || s[1] != '-'))
        skip = 1;
    double value = 0;
    auto result = std::from_chars(s.data() + skip, s.data() + s.size(), value,
                                  std::chars_format::fixed);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    *used = (size_t)(result.ptr - s.data());
    return value;
}

std::optional<double> ParseNumber(std::string_view text)
{
    text = TrimBlanks(text);
    size_t used = 0;
    auto value = read_number(text, &used);
    if (!value || used != text.size())
        return std::nullopt;
    return value;
}

std::optional<double> ParseLeadingNumber(std::string_view text)
{
    text = TrimBlanks(text);
    size_t used = 0;
    return read_number(text, &used);
}

std::optional<double> ParseAngle(std::string_view text, bool latitude)
{
    text = TrimBlanks(text);
    if (text.empty())
        return std::nullopt;
    const char positive = latitude ? 'N' : 'E', negative = latitude ? 'S' : 'W';
    const double limit = latitude ? 90.0 : 180.0;
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 32) : c; };

    int sign = 0;
    if (upper(text.front()) == positive || upper(text.front()) == negative) {
        sign = upper(text.front()) == negative ? -1 : 1;
        text.remove_prefix(1);
    } else if (upper(text.back()) == positive || upper(text.back()) == negative) {
        sign = upper(text.back()) == negative ? -1 : 1;
        text.remove_suffix(1);
    }
    if (sign == 0) { // signed decimal degrees
        auto value = ParseNumber(text);
        if (!value || std::fabs(*value) > limit)
            return std::nullopt;
        return value;
    }
    // Degrees, minutes, seconds: numbers separated by non-digits.
    std::vector<double> parts;
    size_t i = 0;
    while (i < text.size()) {
        if (!is_digit(text[i])) {
            if (text[i] == '-' || text[i] == '+')
                return std::nullopt; // a sign after the hemisphere letter
            ++i;
            continue;
        }
        size_t used = 0;
        auto value = read_number(text.substr(i), &used);
        if (!value)
            return std::nullopt;
        parts.push_back(*value);
        i += used;
    }
    if (parts.empty() || parts.size() > 3)
        return std::nullopt;
    double degrees = parts[0];
    double minutes = parts.size() > 1 ? parts[1] : 0;
    double seconds = parts.size() > 2 ? parts[2] : 0;
    if (minutes >= 60 || seconds >= 60)
        return std::nullopt;
    double value = degrees + minutes / 60.0 + seconds / 3600.0;
    if (value > limit)
        return std::nullopt;
    return sign * value;
}

} // namespace fmcplan
