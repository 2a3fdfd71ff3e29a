// Loading gauge libraries on Windows: LoadLibraryA, which runs the library's
// DllMain itself (attach on load, detach on FreeLibrary), exports through
// GetProcAddress, and bitmaps read from the library's own resources through
// its module handle. Owns no state beyond the handles it hands out.
#include "simhost/module_loader.h"

#include "platform/platform.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

const char *LibrarySuffix() { return ".gau"; }

// The system's text for an error code, without its line end.
static std::string system_message(DWORD code)
{
    char text[256] = "";
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                             0, text, sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' '))
        text[--n] = '\0';
    if (n == 0)
        return "system error " + std::to_string(code);
    return text;
}

bool LibraryOpen(const std::string &path, LoadedLibrary *library, std::string *error)
{
    library->handle = nullptr;
    // A relative path names a file in the current folder, never one found
    // along the system's library search path.
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) {
        *error = "path too long or invalid";
        return false;
    }
    // No message boxes for a library that fails to load: report and go on.
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE handle = LoadLibraryA(full);
    DWORD code = GetLastError();
    SetErrorMode(previous);
    if (handle == nullptr) {
        *error = code == ERROR_DLL_INIT_FAILED ? "its load entry point reported failure"
                                               : system_message(code);
        return false;
    }
    library->handle = (void *)handle;
    return true;
}

bool LibraryClose(LoadedLibrary *library)
{
    if (library->handle == nullptr)
        return true;
    // The system runs the entry point for detaching and does not pass on
    // what it reported.
    FreeLibrary((HMODULE)library->handle);
    library->handle = nullptr;
    return true;
}

void *LibrarySymbol(const LoadedLibrary &library, const char *name)
{
    if (library.handle == nullptr)
        return nullptr;
    return (void *)GetProcAddress((HMODULE)library.handle, name);
}

HostHandle LibraryHandle(const LoadedLibrary &library) { return (HostHandle)library.handle; }

const unsigned char *LibraryResource(const LoadedLibrary &library, const char *type, uint32_t id,
                                     uint32_t *size)
{
    if (library.handle == nullptr)
        return nullptr;
    uint32_t n = 0;
    const unsigned char *bytes = PlatformFindResource(LibraryHandle(library), type, id, &n);
    if (bytes == nullptr)
        return nullptr;
    *size = n;
    return bytes;
}
