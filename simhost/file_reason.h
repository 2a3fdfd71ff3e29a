// Why a file cannot be read, in the system's words, for error messages that
// name their cause ("cannot read x.sim: No such file or directory"). No
// state.
#pragma once

#include <string>

// The reason `path` cannot be opened for reading: the system's message for
// a missing or forbidden file, "it is a folder" for a folder. Call it after
// an open failed; for a file that opens it says "it cannot be read".
std::string WhyUnreadable(const std::string &path);

// True when `path` names a folder (opening one as a file succeeds on some
// systems and then reads nothing).
bool IsFolder(const std::string &path);
