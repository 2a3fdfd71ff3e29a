// The module frame: exported Linkage and ImportTable, the load entry point,
// the gauge header and the seven gauge routines. State: ModuleHandle and the
// host's service pointer inside ImportTable.
#include "host/gauge_frame.h"

HostHandle ModuleHandle = 0;

const PairEntry ElementPairList[] = {{1, 3}, {0, 0}};

static void GAUGE_CALL ModuleNothing(void) {}

static void GAUGE_CALL GaugeQuery(void);
static void GAUGE_CALL GaugeInstall(HostHandle module);
static void GAUGE_CALL GaugeInitialize(void);
static void GAUGE_CALL GaugeUpdate(void);
static void GAUGE_CALL GaugeGenerate(uint32_t arg);
static void GAUGE_CALL GaugeDraw(void);
static void GAUGE_CALL GaugeKill(void);

GaugeHeader GaugeHeaderRecord = {
    GAUGE_HEADER_VERSION, GaugeName,     &GaugeRootElement, GaugeQuery, GaugeInstall,
    GaugeInitialize,      GaugeUpdate,   GaugeGenerate,     GaugeDraw,  GaugeKill,
    0,                    GAUGE_HEADER_WORD_44, {0}};

extern "C" {
GAUGE_EXPORT_DATA ModuleLinkage Linkage = {LINKAGE_WORD, ModuleNothing, ModuleNothing, {0, 0, 0},
                                {&GaugeHeaderRecord, nullptr}};

GAUGE_EXPORT_DATA ModuleImportTable ImportTable = {{{IMPORT_HOST_SERVICES, nullptr}, {0, nullptr}}};
}

// The load entry point: records the handle on every call, attach and detach
// alike, and always reports success.
#if defined(_WIN32)
extern "C" int __stdcall DllMain(void *module, unsigned long reason, void *reserved)
{
    (void)reason;
    (void)reserved;
    ModuleHandle = (HostHandle)module;
    return 1;
}
#else
GAUGE_EXPORT int DllMain(HostHandle module, uint32_t reason, void *reserved)
{
    (void)reason;
    (void)reserved;
    ModuleHandle = module;
    return 1;
}
#endif

static void GAUGE_CALL GaugeQuery(void) { Host()->QueryElements(GaugeRootElement); }

static void GAUGE_CALL GaugeInstall(HostHandle module)
{
    HostServices *host = Host();
    host->InstallElements(GaugeRootElement, module);
    // The root is a static image; the host set its image pointer during
    // InstallElements and takes the address 4 bytes past it.
    StaticImageElement *root = (StaticImageElement *)GaugeRootElement;
    host->InstallMouseAreas(GaugeMouseTable, &GaugeHeaderRecord, (void *)((uintptr_t)root->image + 4));
    host->RegisterMouseAreas(GaugeMouseTable, &GaugeHeaderRecord);
    GaugeInstallWork();
}

static void GAUGE_CALL GaugeInitialize(void)
{
    GaugeInitializeWork();
    Host()->InitializeElements(GaugeRootElement);
}

static void GAUGE_CALL GaugeUpdate(void)
{
    GaugeUpdateBeforeHost();
    Host()->UpdateElements(GaugeRootElement);
    GaugeUpdateAfterHost();
}

static void GAUGE_CALL GaugeGenerate(uint32_t arg) { Host()->GenerateElements(GaugeRootElement, arg); }

static void GAUGE_CALL GaugeDraw(void) { Host()->PlotElements(GaugeRootElement); }

static void GAUGE_CALL GaugeKill(void)
{
    GaugeKillBeforeHost();
    Host()->UnregisterMouseAreas(GaugeMouseTable, &GaugeHeaderRecord);
    Host()->KillElements(GaugeRootElement);
    GaugeKillAfterHost();
}

#if !defined(_WIN32)
#include "platform/platform.h"
// Lets the host read the library's bitmaps, as it reads a Windows library's
// resources through its module handle.
GAUGE_EXPORT const unsigned char *GaugeFindResource(const char *type, uint32_t id, uint32_t *size)
{
    return PlatformFindResource(ModuleHandle, type, id, size);
}
#endif
