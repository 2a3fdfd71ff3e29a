// Loading and unloading a gauge library, the one part of simhost that differs
// between systems. Each backend defines these functions:
// module_loader_posix.cpp (dlopen, and the library's exported resource
// lookup) and module_loader_win32.cpp (LoadLibraryA, FindResourceA). The
// backends own no state beyond the handles they hand out.
#pragma once

#include <cstdint>
#include <string>

#include "host/gauge_abi.h"

struct LoadedLibrary {
    void *handle = nullptr; // the system's handle while loaded
};

// The file name ending of a gauge library on this system (".so", ".gau").
const char *LibrarySuffix();

// Loads the library at `path` and runs its load entry point for attaching,
// as the system loader does for a Windows library (on Linux that is an
// explicit call of its exported DllMain with reason 1). Fails (false, with
// the reason in `error`) when the library cannot be loaded or its entry
// point reports failure; nothing stays loaded then.
bool LibraryOpen(const std::string &path, LoadedLibrary *library, std::string *error);

// Runs the load entry point for detaching (reason 0) and unloads. Returns
// what the entry point reported (true when the system does not tell).
bool LibraryClose(LoadedLibrary *library);

// An exported name of the library, or null.
void *LibrarySymbol(const LoadedLibrary &library, const char *name);

// The module handle that the gauge receives (GaugeInstall, InstallElements).
HostHandle LibraryHandle(const LoadedLibrary &library);

// A resource of the library by type ("BITMAP": the device-independent bitmap
// without its file header) and numeric id; null when it has none. The bytes
// stay valid while the library is loaded.
const unsigned char *LibraryResource(const LoadedLibrary &library, const char *type, uint32_t id,
                                     uint32_t *size);
