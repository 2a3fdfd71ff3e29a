// The host's side of one gauge's life: loading and checking its records,
// the install sequence of a panel window, frames, clicks, kill and unload.
// State: the Gauge records.
#include "simhost/gauge.h"

#include <cstdio>
#include <cstring>

#include "simhost/host_services.h"
#include "simhost/host_state.h"
#include "simhost/output.h"

// How far simhost reads an ImportTable for its end pair.
static const size_t MaxImportEntries = 64;
// How far simhost reads a gauge name for its end.
static const size_t MaxGaugeName = 256;

static ImportEntry *host_services_entry(ModuleImportTable *imports)
{
    ImportEntry *entry = imports->entries;
    for (size_t i = 0; i < MaxImportEntries; ++i, ++entry) {
        if (entry->id == IMPORT_HOST_SERVICES)
            return entry;
        if (entry->id == 0 && entry->services == nullptr)
            return nullptr;
    }
    return nullptr;
}

// What is wrong with a gauge header, or empty when nothing is.
static std::string header_fault(const GaugeHeader *header)
{
    if (header->version != GAUGE_HEADER_VERSION)
        return "its gauge header has version " + std::to_string(header->version);
    if (header->rootElement == nullptr || *header->rootElement == nullptr)
        return "its gauge header has no root element";
    if (header->query == nullptr || header->install == nullptr || header->initialize == nullptr ||
        header->update == nullptr || header->generate == nullptr || header->draw == nullptr ||
        header->kill == nullptr)
        return "its gauge header lacks a gauge routine";
    return std::string();
}

std::unique_ptr<Gauge> Gauge::Load(const std::string &path, const std::string &name,
                                   std::string *error)
{
    std::unique_ptr<Gauge> gauge(new Gauge());
    gauge->name = name;
    if (!LibraryOpen(path, &gauge->library_, error))
        return nullptr;
    auto *linkage = (ModuleLinkage *)LibrarySymbol(gauge->library_, "Linkage");
    auto *imports = (ModuleImportTable *)LibrarySymbol(gauge->library_, "ImportTable");
    std::string fault;
    if (linkage == nullptr || imports == nullptr)
        fault = "it exports no Linkage or no ImportTable";
    else if (linkage->word != LINKAGE_WORD)
        fault = "its Linkage word is " + std::to_string(linkage->word) + ", not 19";
    else if (linkage->gauges[0] == nullptr)
        fault = "its Linkage lists no gauge header";
    else
        fault = header_fault(linkage->gauges[0]);
    ImportEntry *entry = fault.empty() ? host_services_entry(imports) : nullptr;
    if (fault.empty() && entry == nullptr)
        fault = "its ImportTable has no host services entry";
    if (!fault.empty()) {
        *error = fault;
        LibraryClose(&gauge->library_);
        return nullptr;
    }
    gauge->header = linkage->gauges[0];
    const char *gaugeName = gauge->header->name;
    if (gaugeName != nullptr)
        gauge->gaugeName.assign(gaugeName, strnlen(gaugeName, MaxGaugeName));

    // As the panel system opens a window: the services first, then the
    // gauge's query, install and initialize routines.
    entry->services = SimhostServices();
    Gauge *g = gauge.get();
    RunAs(g, [g] {
        TraceLine("gauge", "GaugeQuery", g->name);
        g->header->query();
        TraceLine("gauge", "GaugeInstall", g->name);
        g->header->install(g->Handle());
        TraceLine("gauge", "GaugeInitialize", g->name);
        g->header->initialize();
    });
    return gauge;
}

Gauge::~Gauge() { Unload(); }

GaugeElementHead *Gauge::RootElement() const
{
    return header != nullptr ? *header->rootElement : nullptr;
}

const unsigned char *Gauge::Resource(uint32_t id, uint32_t *size) const
{
    return LibraryResource(library_, "BITMAP", id, size);
}

void Gauge::Frame()
{
    if (killed_ || header == nullptr)
        return;
    RunAs(this, [this] {
        TraceLine("gauge", "GaugeUpdate", name);
        header->update();
        TraceLine("gauge", "GaugeGenerate", name);
        header->generate(0);
        TraceLine("gauge", "GaugeDraw", name);
        header->draw();
    });
}

void Gauge::Click(int32_t x, int32_t y)
{
    if (!mouse.registered || mouse.table == nullptr)
        return;
    int row = HitTestMouseTable(mouse.table, mouse.rows, x, y);
    if (row < 0)
        return;
    const MouseArea &area = mouse.table[row];
    if (area.handler != nullptr) {
        TraceLine("area", "handler", name + " row " + std::to_string(row));
        AreaHandler handler = area.handler;
        uint32_t flags = area.mouseFlags;
        RunAs(this, [handler, flags] { handler(nullptr, flags); });
    } else if (area.event != 0) {
        // The host performs a plain event row itself.
        Host().events.Record(area.event, 0);
        char text[16];
        std::snprintf(text, sizeof text, "0x%x", area.event);
        TraceLine("area", "event", name + " row " + std::to_string(row) + " " + text);
    }
}

void Gauge::Kill()
{
    if (killed_ || header == nullptr)
        return;
    killed_ = true;
    RunAs(this, [this] {
        TraceLine("gauge", "GaugeKill", name);
        header->kill();
    });
}

void Gauge::Unload()
{
    if (library_.handle == nullptr)
        return;
    Kill();
    bool ok = LibraryClose(&library_);
    header = nullptr;
    if (!ok)
        HostFault("the load entry point of " + name + " reported failure on unloading");
}
