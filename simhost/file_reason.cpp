// Why a file cannot be read: the system's reason, asked again of the
// system after the caller's open failed. No state.
#include "simhost/file_reason.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

bool IsFolder(const std::string &path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

std::string WhyUnreadable(const std::string &path)
{
    if (IsFolder(path))
        return "it is a folder";
    errno = 0;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return errno != 0 ? std::strerror(errno) : "the system refused to open it";
    std::fclose(file);
    return "it cannot be read";
}
