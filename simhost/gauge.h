// One loaded gauge: its library, the records the host reads from it
// (Linkage, ImportTable, the gauge header), its element tree and mouse
// table as the host keeps them, and the host's side of its life: install as
// a panel window opens, frames, clicks, kill and unload. State: one Gauge
// per `load`.
#pragma once

#include <memory>
#include <string>

#include "host/gauge_abi.h"
#include "simhost/elements.h"
#include "simhost/module_loader.h"
#include "simhost/mouse.h"

class Gauge {
public:
    // Loads the library at `path`, checks its records, stores the host's
    // services in its ImportTable and installs it (query, install,
    // initialize). On failure says why in `error`; nothing stays loaded.
    static std::unique_ptr<Gauge> Load(const std::string &path, const std::string &name,
                                       std::string *error);
    ~Gauge();

    // One frame: update, generate, draw. A killed gauge is left alone.
    void Frame();
    // A click at gauge pixel (x, y): the first registered area under it
    // runs its handler with a null pointer and the row's flags, or, without
    // a handler, the host sends the row's event with value 0.
    void Click(int32_t x, int32_t y);
    // The host's kill call, once.
    void Kill();
    // Kills if needed, runs the load entry point for detaching and unloads.
    void Unload();

    bool killed() const { return killed_; }
    HostHandle Handle() const { return LibraryHandle(library_); }
    GaugeElementHead *RootElement() const;
    // A bitmap resource of the library, or null.
    const unsigned char *Resource(uint32_t id, uint32_t *size) const;

    std::string name;
    std::string path;      // the library file
    std::string gaugeName; // the name in the gauge header
    GaugeHeader *header = nullptr;
    ElementTree elements;
    MouseState mouse;

private:
    Gauge() = default;
    LoadedLibrary library_;
    bool killed_ = false;
};
