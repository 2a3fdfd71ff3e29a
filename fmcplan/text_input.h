// Reading a source file into UTF-8 text whatever its encoding: UTF-8 with or
// without a byte-order mark, UTF-16 with one, and Windows-1252 for bytes that
// are not valid UTF-8. Also the line of an offset, for messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fmcplan {

// The whole file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::string &path);
// Writes `bytes` to `path` exactly; false when it cannot.
bool WriteFileBytes(const std::string &path, std::string_view bytes);

// The bytes as UTF-8 text, any byte-order mark removed.
std::string DecodeText(std::string_view bytes);

// 1-based line number of `offset` in `text`.
int LineOfOffset(std::string_view text, size_t offset);

} // namespace fmcplan
