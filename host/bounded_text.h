// Bounded text helpers shared by both gauges: every copy into a fixed field
// goes through these, and each cuts at the destination's size and always
// leaves a terminating zero. No raw strcpy or sprintf into a field anywhere.
// The fixed-format writer at the end builds a field piece by piece in one
// pass, writing integers and one-decimal numbers digit by digit, with the
// same characters the printf conversions named beside them give.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstdio>

// On Windows the C runtime's own vsnprintf is not C99: it returns -1 on a
// cut, leaves the field unterminated and formats some conversions
// differently. mingw-w64's C99 implementation is used instead, whatever the
// build defines, and the compiler checks formats against it.
#if defined(__MINGW32__)
#define TEXT_VSNPRINTF __mingw_vsnprintf
#define TEXT_FORMAT_ATTRIBUTE __attribute__((format(gnu_printf, 3, 4)))
#else
#define TEXT_VSNPRINTF vsnprintf
#define TEXT_FORMAT_ATTRIBUTE __attribute__((format(printf, 3, 4)))
#endif

// Copies `source` into `dest` (capacity bytes, terminator included), cut to
// fit. Returns the length written.
inline size_t TextCopy(char *dest, size_t capacity, const char *source)
{
    if (capacity == 0)
        return 0;
    size_t n = 0;
    if (source != nullptr)
        for (; n + 1 < capacity && source[n] != '\0'; ++n)
            dest[n] = source[n];
    dest[n] = '\0';
    return n;
}

// Copies at most `count` characters of `source` (stopping at its end).
inline size_t TextCopyN(char *dest, size_t capacity, const char *source, size_t count)
{
    if (capacity == 0)
        return 0;
    size_t n = 0;
    if (source != nullptr)
        for (; n + 1 < capacity && n < count && source[n] != '\0'; ++n)
            dest[n] = source[n];
    dest[n] = '\0';
    return n;
}

// Writes text from character position `at` of `dest`, which then ends after
// it; positions between the current end and `at` are filled with blanks.
// Everything is cut at the destination's capacity.
inline size_t TextPutAt(char *dest, size_t capacity, size_t at, const char *source)
{
    if (capacity == 0)
        return 0;
    size_t n = 0;
    while (n < at && n + 1 < capacity && dest[n] != '\0')
        ++n;
    for (; n < at && n + 1 < capacity; ++n)
        dest[n] = ' ';
    return n + TextCopy(dest + n, capacity - n, source);
}

// Appends to the text in `dest`, cut to fit.
inline size_t TextAppend(char *dest, size_t capacity, const char *source)
{
    size_t n = 0;
    while (n < capacity && dest[n] != '\0')
        ++n;
    if (n >= capacity)
        return n;
    return n + TextCopy(dest + n, capacity - n, source);
}

// printf into a fixed field, cut to fit (never past `capacity`).
TEXT_FORMAT_ATTRIBUTE inline size_t TextFormat(char *dest, size_t capacity, const char *format, ...)
{
    if (capacity == 0)
        return 0;
    va_list args;
    va_start(args, format);
    int n = TEXT_VSNPRINTF(dest, capacity, format, args);
    va_end(args);
    if (n < 0) {
        dest[0] = '\0';
        return 0;
    }
    return (size_t)n < capacity ? (size_t)n : capacity - 1;
}

// ---- Fixed-format writer ---------------------------------------------------
// A field being written left to right: each piece goes after the last, cut
// at the capacity, and the text is kept terminated after every piece.
struct TextWriter {
    char *dest;
    size_t capacity;
    size_t length;
};

// Starts writing `dest` afresh (an empty text).
inline TextWriter TextWriterStart(char *dest, size_t capacity)
{
    if (capacity > 0)
        dest[0] = '\0';
    return TextWriter{dest, capacity, 0};
}

// Goes on writing after the text `dest` already holds.
inline TextWriter TextWriterAppend(char *dest, size_t capacity)
{
    size_t n = 0;
    while (n < capacity && dest[n] != '\0')
        ++n;
    if (n == capacity) // no terminator within the field: nothing is written
        return TextWriter{dest, 0, 0};
    return TextWriter{dest, capacity, n};
}

inline void TextWriteChar(TextWriter *w, char c)
{
    if (w->length + 1 >= w->capacity)
        return;
    w->dest[w->length++] = c;
    w->dest[w->length] = '\0';
}

// At most `count` characters of `source`, stopping at its end.
inline void TextWriteN(TextWriter *w, const char *source, size_t count)
{
    if (w->capacity == 0)
        return;
    size_t n = w->length;
    for (size_t i = 0; i < count && source[i] != '\0' && n + 1 < w->capacity; ++i)
        w->dest[n++] = source[i];
    w->dest[n] = '\0';
    w->length = n;
}

inline void TextWriteText(TextWriter *w, const char *source) { TextWriteN(w, source, SIZE_MAX); }

// Writes the digits of `value` right to left ending before `end`; returns
// where they begin.
inline char *TextDigitsBefore(char *end, uint64_t value)
{
    do {
        *--end = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

// An integer as "%0*d" (`zeros`) or "%*d": at least `width` characters,
// padded with zeros after the sign or with blanks before it (widths above
// 40 are taken as 40).
inline void TextWriteInt(TextWriter *w, int64_t value, int width, bool zeros)
{
    char text[48];
    char *end = text + sizeof text;
    uint64_t magnitude = value < 0 ? 0 - (uint64_t)value : (uint64_t)value;
    char *start = TextDigitsBefore(end, magnitude);
    int sign = value < 0 ? 1 : 0;
    if (width > 40)
        width = 40;
    char padding = zeros ? '0' : ' ';
    if (zeros) {
        while (end - start < width - sign)
            *--start = padding;
        if (sign)
            *--start = '-';
    } else {
        if (sign)
            *--start = '-';
        while (end - start < width)
            *--start = padding;
    }
    TextWriteN(w, start, (size_t)(end - start));
}

// A whole number of tenths as "%*.1f" writes it: at least `width`
// characters (at most 40), padded with blanks.
inline void TextWriteTenths(TextWriter *w, uint64_t tenths, int width)
{
    char text[48];
    char *end = text + sizeof text;
    char *start = end;
    *--start = (char)('0' + tenths % 10);
    *--start = '.';
    start = TextDigitsBefore(start, tenths / 10);
    if (width > 40)
        width = 40;
    while (end - start < width)
        *--start = ' ';
    TextWriteN(w, start, (size_t)(end - start));
}

// A number as "%*.1f": rounded to tenths exactly as printf rounds the
// number's binary value (halfway cases, exact only for values such as 0.25,
// to the even tenth), at least `width` characters (at most 40), padded with
// blanks. A
// value this does not handle digit by digit (negative, not finite, or of
// fourteen digits or more) is formatted by printf itself.
inline void TextWriteOneDecimal(TextWriter *w, double value, int width)
{
    if (!(value >= 0.0 && value < 1e13) || std::signbit(value)) {
        char text[64];
        TextFormat(text, sizeof text, "%*.1f", width, value);
        TextWriteText(w, text);
        return;
    }
    // value * 10 is value * 8 + value * 2, both exact; their rounded sum p
    // and its error e (Fast2Sum, the first term the larger) hold the product
    // exactly. p - floor(p) - 0.5 is exact and, when not zero, larger than
    // |e|, so the two tell which way the tenth rounds.
    double eight = value * 8.0;
    double two = value * 2.0;
    double p = eight + two;
    double e = two - (p - eight);
    double floor = std::floor(p);
    double above = (p - floor) - 0.5;
    uint64_t tenths = (uint64_t)floor;
    if (above > 0.0 || (above == 0.0 && (e > 0.0 || (e == 0.0 && (tenths & 1) != 0))))
        ++tenths;
    TextWriteTenths(w, tenths, width);
}
