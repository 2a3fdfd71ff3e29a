// Source files to UTF-8 text: byte-order marks, UTF-16 (with a mark or
// without), and the
// Windows-1252 fall-back for bytes that are not valid UTF-8.
#include "fmcplan/text_input.h"

#include <algorithm>
#include <cstdint>

namespace fmcplan {

static void append_utf8(std::string &out, uint32_t cp)
{
    if (cp < 0x80) {
        out += (char)cp;
    } else if (cp < 0x800) {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    } else {
        out += (char)(0xF0 | (cp >> 18));
        out += (char)(0x80 | ((cp >> 12) & 0x3F));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
}

static std::string from_utf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](size_t i) -> uint32_t {
        auto b0 = (uint8_t)bytes[i], b1 = (uint8_t)bytes[i + 1];
        return bigEndian ? (uint32_t)(b0 << 8 | b1) : (uint32_t)(b1 << 8 | b0);
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u < 0xE000)
            u = 0xFFFD; // a lone surrogate
        append_utf8(out, u);
    }
    return out;
}

static bool valid_utf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        auto c = (uint8_t)s[i];
        size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2
                 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (n == 9 || (n == 1 && c < 0xC2))
            return false;
        for (size_t k = 1; k <= n; ++k)
            if (i + k >= s.size() || ((uint8_t)s[i + k] & 0xC0) != 0x80)
                return false;
        i += n + 1;
    }
    return true;
}

// Windows-1252's characters for 0x80 to 0x9F; the rest of the upper half is
// Latin-1. Undefined positions become U+FFFD.
static const uint16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

static std::string from_cp1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + 16);
    for (char ch : bytes) {
        auto c = (uint8_t)ch;
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            append_utf8(out, Cp1252High[c - 0x80]);
        else
            append_utf8(out, c);
    }
    return out;
}

// UTF-16 written without a byte-order mark: text of a plan is mostly ASCII,
// so one byte of each pair is zero. True for little-endian when the odd
// bytes of the start are zero and the even ones are not (and the other way
// round for big-endian); UTF-8 and Windows-1252 text has no zero bytes.
static bool unmarked_utf16(std::string_view bytes, bool bigEndian)
{
    size_t pairs = std::min<size_t>(bytes.size() / 2, 256);
    if (pairs < 2)
        return false;
    size_t zeros = 0, texts = 0;
    for (size_t i = 0; i < pairs; ++i) {
        char high = bytes[2 * i + (bigEndian ? 0 : 1)], low = bytes[2 * i + (bigEndian ? 1 : 0)];
        zeros += high == 0;
        texts += low != 0;
    }
    return zeros * 10 >= pairs * 9 && texts * 10 >= pairs * 9;
}

std::string DecodeText(std::string_view bytes)
{
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    else if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE")
        return from_utf16(bytes.substr(2), false);
    else if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF")
        return from_utf16(bytes.substr(2), true);
    else if (unmarked_utf16(bytes, false))
        return from_utf16(bytes, false);
    else if (unmarked_utf16(bytes, true))
        return from_utf16(bytes, true);
    if (valid_utf8(bytes))
        return std::string(bytes);
    return from_cp1252(bytes);
}

int LineOfOffset(std::string_view text, size_t offset)
{
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n')
            ++line;
    return line;
}

} // namespace fmcplan
