// Number parsing for simhost scripts. Pure functions, no state.
#include "simhost/numbers.h"

#include <cstdlib>
#include <string>

static int digit_value(char c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

// Digits of one base, with overflow past 64 bits caught by the caller's limit.
static std::optional<uint64_t> parse_unsigned(std::string_view text, uint64_t limit)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    uint64_t n = 0;
    for (char c : text) {
        int d = digit_value(c, base);
        if (d < 0)
            return std::nullopt;
        n = n * (uint64_t)base + (uint64_t)d;
        if (n > limit)
            return std::nullopt;
    }
    return n;
}

std::optional<uint32_t> ParseWord(std::string_view text)
{
    auto n = parse_unsigned(text, UINT32_MAX);
    if (!n)
        return std::nullopt;
    return (uint32_t)*n;
}

std::optional<int32_t> ParseInt(std::string_view text)
{
    bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.remove_prefix(1);
    auto n = parse_unsigned(text, negative ? (uint64_t)INT32_MAX + 1 : (uint64_t)INT32_MAX);
    if (!n)
        return std::nullopt;
    return negative ? (int32_t)(-(int64_t)*n) : (int32_t)*n;
}

std::optional<double> ParseValue(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
        digits.remove_prefix(1);
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        auto n = parse_unsigned(digits, UINT64_MAX / 16);
        if (!n)
            return std::nullopt;
        return text[0] == '-' ? -(double)*n : (double)*n;
    }
    // strtod on a copy: the token is not NUL-terminated, and a leading blank
    // (which strtod would skip) is not part of a number here.
    if (text.empty() || text[0] == ' ' || text[0] == '\t')
        return std::nullopt;
    std::string copy(text);
    char *end = nullptr;
    double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
    return v;
}

std::optional<Wind> ParseWind(std::string_view text)
{
    size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    auto decimal = [](std::string_view part) -> std::optional<double> {
        if (part.empty() || part.find_first_not_of("0123456789.") != std::string_view::npos)
            return std::nullopt;
        return ParseValue(part);
    };
    std::optional<double> from = decimal(text.substr(0, slash));
    std::optional<double> speed = decimal(text.substr(slash + 1));
    if (!from || !speed || *from > 360.0 || *speed > 250.0)
        return std::nullopt;
    return Wind{*from == 360.0 ? 0.0 : *from, *speed};
}
