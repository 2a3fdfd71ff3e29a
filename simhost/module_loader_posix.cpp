// Loading gauge libraries on Linux: dlopen with local symbols (two gauges
// must never bind to each other's exports), the exported DllMain called as
// Windows' loader would, and bitmaps read through the library's exported
// GaugeFindResource. Owns no state beyond the handles it hands out.
#include "simhost/module_loader.h"

#include <dlfcn.h>

typedef int (*LoadEntryPoint)(HostHandle module, uint32_t reason, void *reserved);
typedef const unsigned char *(*ResourceLookup)(const char *type, uint32_t id, uint32_t *size);

enum { DETACH = 0, ATTACH = 1 };

const char *LibrarySuffix() { return ".so"; }

static int call_entry(void *handle, uint32_t reason)
{
    // A library without the entry point loads as one whose entry point
    // reports success, as on Windows.
    auto entry = (LoadEntryPoint)dlsym(handle, "DllMain");
    if (entry == nullptr)
        return 1;
    return entry((HostHandle)handle, reason, nullptr);
}

bool LibraryOpen(const std::string &path, LoadedLibrary *library, std::string *error)
{
    library->handle = nullptr;
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char *why = dlerror();
        *error = why != nullptr ? why : "the system refused it";
        return false;
    }
    if (call_entry(handle, ATTACH) == 0) {
        dlclose(handle);
        *error = "its load entry point reported failure";
        return false;
    }
    library->handle = handle;
    return true;
}

bool LibraryClose(LoadedLibrary *library)
{
    if (library->handle == nullptr)
        return true;
    bool ok = call_entry(library->handle, DETACH) != 0;
    dlclose(library->handle);
    library->handle = nullptr;
    return ok;
}

void *LibrarySymbol(const LoadedLibrary &library, const char *name)
{
    return library.handle != nullptr ? dlsym(library.handle, name) : nullptr;
}

HostHandle LibraryHandle(const LoadedLibrary &library) { return (HostHandle)library.handle; }

const unsigned char *LibraryResource(const LoadedLibrary &library, const char *type, uint32_t id,
                                     uint32_t *size)
{
    auto lookup = (ResourceLookup)LibrarySymbol(library, "GaugeFindResource");
    if (lookup == nullptr)
        return nullptr;
    uint32_t n = 0;
    const unsigned char *bytes = lookup(type, id, &n);
    if (bytes == nullptr)
        return nullptr;
    *size = n;
    return bytes;
}
