// The whole-file reader and writer on Windows: CreateFileA and
// GetFileType tell a disk file from a device (NUL, CON, a pipe) before
// anything is read; the temporary is made with CREATE_NEW beside the
// target, flushed with FlushFileBuffers, and put in the target's place by
// MoveFileExA with MOVEFILE_REPLACE_EXISTING, which replaces an existing
// file as rename(2) does. No state but a counter that keeps two
// temporaries of one process apart.
#include "toolfile/whole_file.h"

#include <atomic>
#include <windows.h>

namespace toolfile {

namespace {

struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    explicit Handle(HANDLE handle) : h(handle) {}
    ~Handle()
    {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
};

// The system's reason in the words the POSIX build uses for the common
// cases, the error number otherwise.
std::string system_reason(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return "No such file or directory";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return "Permission denied";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    default:
        return "the system refused it (error " + std::to_string((unsigned long)error) + ")";
    }
}

bool is_folder(const std::string &path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

bool ReadWholeFile(const std::string &path, size_t limit, std::string *bytes, std::string *why)
{
    if (is_folder(path)) {
        *why = "it is a folder";
        return false;
    }
    Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.h == INVALID_HANDLE_VALUE) {
        *why = system_reason(GetLastError());
        return false;
    }
    if (GetFileType(file.h) != FILE_TYPE_DISK) {
        *why = "it is a device, not a file";
        return false;
    }
    LARGE_INTEGER size;
    if (GetFileSizeEx(file.h, &size) && (unsigned long long)size.QuadPart > limit) {
        *why = TooLargeReason(limit);
        return false;
    }
    bytes->clear();
    char chunk[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.h, chunk, sizeof chunk, &n, nullptr)) {
            *why = system_reason(GetLastError());
            return false;
        }
        if (n == 0)
            break;
        if (bytes->size() + n > limit) {
            *why = TooLargeReason(limit);
            return false;
        }
        bytes->append(chunk, n);
    }
    why->clear();
    return true;
}

bool WriteWholeFile(const std::string &path, std::string_view bytes, std::string *why)
{
    static std::atomic<unsigned> counter{0};
    if (path.empty() || path.back() == '/' || path.back() == '\\' || is_folder(path)) {
        *why = "it is a folder";
        return false;
    }
    size_t slash = path.find_last_of("/\\");
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temporary;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = folder + "." + base + ".tmp-" + std::to_string((unsigned long)GetCurrentProcessId()) + "-" +
                    std::to_string(counter.fetch_add(1));
        h = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (h == INVALID_HANDLE_VALUE) {
        *why = "cannot make a file in its folder: " + system_reason(GetLastError());
        return false;
    }
    DWORD error = 0;
    size_t done = 0;
    while (error == 0 && done < bytes.size()) {
        DWORD part = bytes.size() - done > (1u << 30) ? (1u << 30) : (DWORD)(bytes.size() - done);
        DWORD n = 0;
        if (!WriteFile(h, bytes.data() + done, part, &n, nullptr))
            error = GetLastError();
        else if (n == 0)
            error = ERROR_DISK_FULL;
        done += n;
    }
    if (error == 0 && !FlushFileBuffers(h))
        error = GetLastError();
    if (!CloseHandle(h) && error == 0)
        error = GetLastError();
    if (error == 0 &&
        !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error != 0) {
        DeleteFileA(temporary.c_str());
        *why = system_reason(error);
        return false;
    }
    why->clear();
    return true;
}

} // namespace toolfile
