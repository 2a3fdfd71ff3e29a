// The fault injection switch of the GAUGES_FAULTS build (see fault.h): the
// setting read from the environment once, the use count of each site per
// calling module, and the count report written at exit. The calling module
// is found from the return address, so one switch serves the program and
// every library it loads. Counts are atomics because the sequencer threads
// sleep while the panel thread works.
#include "platform/fault.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

static const char *const SiteNames[PLATFORM_FAULT_SITES] = {
    "map_file", "open_block", "attach_block", "list_files", "read_text",
    "replace_text", "start_thread", "sleep", "wait", "create_event", "create_block"};

#define FAULT_MODULES 8
struct ModuleUses {
    char name[64];
    std::atomic<long> uses[PLATFORM_FAULT_SITES];
};
static ModuleUses Modules[FAULT_MODULES];
static std::atomic<int> ModuleCount{0};
static std::mutex ModuleLock;

static std::once_flag SettingRead;
static char FaultModule[64];
static int FaultSite = -1; // none
static long FaultUse = 0;
static std::atomic<bool> Fired{false};

static void read_setting(void)
{
    const char *text = getenv("GAUGE_FAULT");
    char site[32];
    long use = 0;
    if (text == nullptr || sscanf(text, "%63[^:]:%31[^:]:%ld", FaultModule, site, &use) != 3 ||
        use < 1)
        return;
    for (int i = 0; i < PLATFORM_FAULT_SITES; ++i)
        if (strcmp(site, SiteNames[i]) == 0) {
            FaultSite = i;
            FaultUse = use;
        }
}

// The file name, without folder and ending, of the module holding `code`.
static void module_name(const void *code, char *out, size_t capacity)
{
    Dl_info info;
    const char *path =
        dladdr(code, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "unknown";
    const char *base = strrchr(path, '/');
    snprintf(out, capacity, "%s", base != nullptr ? base + 1 : path);
    char *dot = strchr(out, '.');
    if (dot != nullptr)
        *dot = '\0';
}

static ModuleUses *module_uses(const char *name)
{
    int count = ModuleCount.load();
    for (int i = 0; i < count; ++i)
        if (strcmp(Modules[i].name, name) == 0)
            return &Modules[i];
    std::lock_guard<std::mutex> hold(ModuleLock);
    count = ModuleCount.load();
    for (int i = 0; i < count; ++i)
        if (strcmp(Modules[i].name, name) == 0)
            return &Modules[i];
    if (count == FAULT_MODULES)
        return nullptr;
    snprintf(Modules[count].name, sizeof Modules[count].name, "%s", name);
    ModuleCount.store(count + 1);
    return &Modules[count];
}

bool PlatformFaultNow(int site)
{
    std::call_once(SettingRead, read_setting);
    char name[64];
    module_name(__builtin_return_address(0), name, sizeof name);
    ModuleUses *module = module_uses(name);
    if (module == nullptr)
        return false;
    long use = module->uses[site].fetch_add(1) + 1;
    if (site != FaultSite || use != FaultUse ||
        (strcmp(FaultModule, "*") != 0 && strcmp(FaultModule, name) != 0) || Fired.exchange(true))
        return false;
    fprintf(stderr, "fault: %s %s %ld\n", name, SiteNames[site], use);
    return true;
}

// Appends the use counts to GAUGE_FAULT_COUNTS as the program ends.
static struct CountReport {
    ~CountReport()
    {
        const char *path = getenv("GAUGE_FAULT_COUNTS");
        if (path == nullptr)
            return;
        FILE *file = fopen(path, "a");
        if (file == nullptr)
            return;
        for (int m = 0; m < ModuleCount.load(); ++m)
            for (int i = 0; i < PLATFORM_FAULT_SITES; ++i)
                if (Modules[m].uses[i].load() > 0)
                    fprintf(file, "%s %s %ld\n", Modules[m].name, SiteNames[i],
                            Modules[m].uses[i].load());
        fclose(file);
    }
} Report;
