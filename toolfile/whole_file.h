// Reading and writing a tool's files whole. A file read is a regular file
// of bounded size (a folder, a device or a FIFO is refused with the reason,
// never read for ever); a file written replaces its target whole or not at
// all: the bytes go to a temporary file beside the target, are flushed to
// the disk, and the temporary is renamed over the target. When anything
// fails, the target is as it was and the temporary is gone. No state.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace toolfile {

// The largest plan file (of any format) a tool reads.
constexpr size_t MaxPlanFileBytes = 16u << 20;

// Reads the regular file `path` whole into `bytes`. False, with the reason
// in `why` ("it is a folder", "it is a device, not a file", "it is larger
// than 16 MiB", the system's reason for a missing or forbidden file), when
// it is not a regular file, holds more than `limit` bytes, or cannot be
// read. Never waits on a FIFO or reads a device.
bool ReadWholeFile(const std::string &path, size_t limit, std::string *bytes, std::string *why);

// ReadWholeFile with the plan files' limit.
bool ReadPlanFile(const std::string &path, std::string *bytes, std::string *why);

// Writes `bytes` as the whole content of `path`, replacing the file there.
// A new file gets the usual permissions; a replaced file keeps its own.
// A symbolic link at `path` is replaced, never written through. False,
// with the reason in `why`, when it cannot be written completely (a full
// disk, a file size limit, a folder or a device at `path`, a folder that
// cannot be written); the file at `path` is then untouched and no
// temporary is left.
bool WriteWholeFile(const std::string &path, std::string_view bytes, std::string *why);

// The reason text for a size over `limit`: "it is larger than 16 MiB".
std::string TooLargeReason(size_t limit);

} // namespace toolfile
