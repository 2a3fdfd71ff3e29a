// What both backends of the whole-file reader and writer share. No state.
#include "toolfile/whole_file.h"

namespace toolfile {

std::string TooLargeReason(size_t limit)
{
    if (limit >= (1u << 20) && limit % (1u << 20) == 0)
        return "it is larger than " + std::to_string(limit >> 20) + " MiB";
    if (limit >= 1024 && limit % 1024 == 0)
        return "it is larger than " + std::to_string(limit >> 10) + " KiB";
    return "it is larger than " + std::to_string(limit) + " bytes";
}

bool ReadPlanFile(const std::string &path, std::string *bytes, std::string *why)
{
    return ReadWholeFile(path, MaxPlanFileBytes, bytes, why);
}

} // namespace toolfile
