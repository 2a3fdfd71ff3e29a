// Bounded text helpers shared by both gauges: every copy into a fixed field
// goes through these, and each cuts at the destination's size and always
// leaves a terminating zero. No raw strcpy or sprintf into a field anywhere.
#pragma once

#include <cstdarg>
#include <cstddef>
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
