// The host services: element, mouse, key event and variable services, each
// traced on request and checked against the host's rules (panel thread only
// but for SendKeyEvent; only the running gauge's own records). State: the
// table itself.
#include "simhost/host_services.h"

#include <array>
#include <cstring>
#include <cstdio>
#include <string>
#include <utility>

#include "simhost/dib.h"
#include "simhost/gauge.h"
#include "simhost/host_state.h"
#include "simhost/output.h"

static std::string hex(uint32_t n)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", n);
    return text;
}

// The gauge a service acts on. Every service but SendKeyEvent runs on the
// panel thread, inside one of the gauge's routines or handlers.
static Gauge &caller(const char *service)
{
    if (!Host().events.OnPanelThread())
        HostFault(std::string(service) + " called from a thread other than the panel thread");
    if (Host().running == nullptr)
        HostFault(std::string(service) + " called outside any gauge routine");
    return *Host().running;
}

// The element services take the gauge's own root element, nothing else.
static Gauge &tree_caller(const char *service, GaugeElementHead *root)
{
    Gauge &gauge = caller(service);
    if (root == nullptr || root != gauge.RootElement())
        HostFault(std::string(service) + " got an element that is not the root of " + gauge.name);
    return gauge;
}

static void GAUGE_CALL QueryElements(GaugeElementHead *root)
{
    Gauge &gauge = tree_caller("QueryElements", root);
    TraceLine("call", "QueryElements", gauge.name);
}

static void GAUGE_CALL InstallElements(GaugeElementHead *root, HostHandle module)
{
    Gauge &gauge = tree_caller("InstallElements", root);
    TraceLine("call", "InstallElements",
              gauge.name + (module == gauge.Handle() ? " handle ok" : " handle other"));
    gauge.elements.Install(root, Host().variables, [&gauge](uint32_t id, int *width, int *height) {
        uint32_t size = 0;
        const unsigned char *bytes = gauge.Resource(id, &size);
        Bitmap bitmap;
        std::string why;
        if (bytes == nullptr || !DecodeDib(bytes, size, &bitmap, &why))
            return false;
        *width = bitmap.width;
        *height = bitmap.height;
        return true;
    });
}

static void GAUGE_CALL InitializeElements(GaugeElementHead *root)
{
    Gauge &gauge = tree_caller("InitializeElements", root);
    TraceLine("call", "InitializeElements", gauge.name);
}

static void GAUGE_CALL UpdateElements(GaugeElementHead *root)
{
    Gauge &gauge = tree_caller("UpdateElements", root);
    TraceLine("call", "UpdateElements", gauge.name);
    gauge.elements.Update(Host().variables);
}

static void GAUGE_CALL GenerateElements(GaugeElementHead *root, uint32_t arg)
{
    Gauge &gauge = tree_caller("GenerateElements", root);
    TraceLine("call", "GenerateElements", gauge.name + " " + std::to_string(arg));
}

static void GAUGE_CALL PlotElements(GaugeElementHead *root)
{
    Gauge &gauge = tree_caller("PlotElements", root);
    TraceLine("call", "PlotElements", gauge.name);
    gauge.elements.Plot();
}

static void GAUGE_CALL KillElements(GaugeElementHead *root)
{
    Gauge &gauge = tree_caller("KillElements", root);
    TraceLine("call", "KillElements", gauge.name);
    gauge.elements.Kill();
}

static void GAUGE_CALL InstallMouseAreas(MouseArea *table, GaugeHeader *header, void *image)
{
    Gauge &gauge = caller("InstallMouseAreas");
    if (header != gauge.header)
        HostFault("InstallMouseAreas got a header that is not " + gauge.name + "'s");
    if (table == nullptr)
        HostFault("InstallMouseAreas got no mouse table");
    size_t rows = MouseTableRows(table, MaxMouseRows);
    if (rows == 0)
        HostFault("the mouse table of " + gauge.name + " has no end row within " +
                  std::to_string(MaxMouseRows) + " rows");
    gauge.mouse.table = table;
    gauge.mouse.rows = rows;
    // The frame hands over the root's image pointer + 4.
    void *expected = gauge.elements.rootImage();
    bool imageOk = expected != nullptr && image == (char *)expected + 4;
    TraceLine("call", "InstallMouseAreas", gauge.name + (imageOk ? " image ok" : " image other"));
}

static Gauge &mouse_caller(const char *service, MouseArea *table, GaugeHeader *header)
{
    Gauge &gauge = caller(service);
    if (header != gauge.header)
        HostFault(std::string(service) + " got a header that is not " + gauge.name + "'s");
    if (table == nullptr || table != gauge.mouse.table)
        HostFault(std::string(service) + " got a mouse table that InstallMouseAreas did not");
    return gauge;
}

static void GAUGE_CALL RegisterMouseAreas(MouseArea *table, GaugeHeader *header)
{
    Gauge &gauge = mouse_caller("RegisterMouseAreas", table, header);
    TraceLine("call", "RegisterMouseAreas", gauge.name);
    gauge.mouse.registered = true;
}

static void GAUGE_CALL UnregisterMouseAreas(MouseArea *table, GaugeHeader *header)
{
    Gauge &gauge = mouse_caller("UnregisterMouseAreas", table, header);
    TraceLine("call", "UnregisterMouseAreas", gauge.name);
    gauge.mouse.registered = false;
}

// Any thread may send key events (the FMC's sequencers do).
static void GAUGE_CALL SendKeyEvent(uint32_t event, uint32_t value)
{
    int thread = Host().events.Record(event, value);
    if (TraceWanted("SendKeyEvent"))
        TraceLine("call", "SendKeyEvent",
                  hex(event) + " " + std::to_string(value) +
                      (thread != 0 ? " thread " + std::to_string(thread) : ""));
}

static void GAUGE_CALL BindVariable(HostVariable *record)
{
    caller("BindVariable");
    if (record == nullptr)
        HostFault("BindVariable got no record");
    TraceLine("call", "BindVariable", hex(record->token));
    Host().variables.Bind(record);
}

static void GAUGE_CALL RefreshVariable(HostVariable *record)
{
    caller("RefreshVariable");
    if (record == nullptr)
        HostFault("RefreshVariable got no record");
    TraceLine("call", "RefreshVariable", hex(record->token));
    Host().variables.Refresh(record);
}

// A position that simhost does not serve. A real host would jump to
// whatever lies there; simhost stops with the position's number.
template <size_t Position> static void GAUGE_CALL unserved(void)
{
    HostFault("the gauge called host service position " + std::to_string(Position) +
              ", which the host does not serve");
}

template <size_t... Positions>
static std::array<void *, sizeof...(Positions)> traps(std::index_sequence<Positions...>)
{
    return {{(void *)&unserved<Positions>...}};
}

static HostServices build_table()
{
    HostServices table;
    auto slots = traps(std::make_index_sequence<HOST_SERVICE_COUNT>());
    static_assert(sizeof table == sizeof slots, "one slot per position");
    std::memcpy(&table, slots.data(), sizeof table);
    table.QueryElements = QueryElements;
    table.InstallElements = InstallElements;
    table.InitializeElements = InitializeElements;
    table.UpdateElements = UpdateElements;
    table.GenerateElements = GenerateElements;
    table.PlotElements = PlotElements;
    table.KillElements = KillElements;
    table.InstallMouseAreas = InstallMouseAreas;
    table.RegisterMouseAreas = RegisterMouseAreas;
    table.UnregisterMouseAreas = UnregisterMouseAreas;
    table.SendKeyEvent = SendKeyEvent;
    table.BindVariable = BindVariable;
    table.RefreshVariable = RefreshVariable;
    return table;
}

HostServices *SimhostServices()
{
    static HostServices table = build_table();
    return &table;
}
