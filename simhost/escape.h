// The byte escaping of simhost's output (`shm`, `file`, `screen`) and of the
// bytes that `poke` writes: printable ASCII as itself, and C escapes for
// the rest: \0 for a zero byte, \r, \n, \\ for a backslash, \xNN (two
// lower-case hex digits) for any other byte outside 0x20 to 0x7E. Pure
// functions, no state.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

std::string EscapeBytes(const unsigned char *bytes, size_t count);
inline std::string EscapeBytes(std::string_view text)
{
    return EscapeBytes((const unsigned char *)text.data(), text.size());
}

// The reverse: every escape above (hex digits in either case) and raw
// bytes as themselves. Nothing when an escape is malformed (a lone
// backslash at the end, \x without two hex digits, an unknown letter).
std::optional<std::string> UnescapeBytes(std::string_view text);
