// A source file's bytes as UTF-8 text whatever its encoding: UTF-8 with or
// without a byte-order mark, UTF-16 with or without one, and Windows-1252
// for bytes that are not valid UTF-8. Also the line of an offset, for
// messages. (Files are read and written with toolfile's routines.)
#pragma once

#include <string>
#include <string_view>

namespace fmcplan {

// The bytes as UTF-8 text, any byte-order mark removed.
std::string DecodeText(std::string_view bytes);

// 1-based line number of `offset` in `text`.
int LineOfOffset(std::string_view text, size_t offset);

} // namespace fmcplan
