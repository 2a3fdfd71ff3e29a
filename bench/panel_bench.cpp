// GuidancePanel's update over the gauge's own code, through the gauge header
// as the host calls it, with a minimal host whose UpdateElements does what
// a host does with the panel's element list: refreshes each element's
// variables from a table and calls its value routine; the display settings
// block is open, as after install, and read back. Measured in the same
// run against that host's walk of the same elements with every value
// routine replaced by an empty one: what the host costs whatever the gauge
// does, so that the ratio shows what the gauge adds to it. Every benchmark
// reports its heap allocations per update. After the runs the program
// prints the report lines of bench/run.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_support.h"
#include "bench/heap_count.h"
#include "host/gauge_frame.h"
#include "panel/nd_link.h"

namespace {

double TokenValues[0x200];

void GAUGE_CALL RefreshStandIn(HostVariable *record) { record->value = TokenValues[record->token & 0x1FF]; }

// The host's service table; its refresh is called through it, as the
// gauges call it.
HostServices Services = {};

// The element list's variables, windows and lights, in element order.
std::vector<HostVariable *> Sources;
std::vector<TextElement *> Texts;
std::vector<IconElement *> Icons;
char TextBuffers[8][16];

void GAUGE_CALL UpdateStandIn(GaugeElementHead *)
{
    for (TextElement *text : Texts) {
        for (HostVariable &source : text->sources)
            if (source.token != 0)
                Services.RefreshVariable(&source);
        benchmark::DoNotOptimize(text->valueRoutine(text->sources[0].value));
    }
    for (IconElement *icon : Icons) {
        if (icon->source.token != 0)
            Services.RefreshVariable(&icon->source);
        benchmark::DoNotOptimize(icon->valueRoutine(&icon->source));
    }
}

// Gives the windows their buffers, as InstallElements does, and gathers the
// element list's variables.
void InstallHost()
{
    Services.RefreshVariable = RefreshStandIn;
    Services.BindVariable = RefreshStandIn;
    Services.UpdateElements = UpdateStandIn;
    ImportTable.entries[0].services = &Services;
    for (GaugeElementHead **child = GaugeRootElement->children; *child != nullptr; ++child) {
        if ((*child)->kind == ELEMENT_TEXT) {
            TextElement *text = (TextElement *)*child;
            text->text = TextBuffers[Texts.size()];
            Texts.push_back(text);
            for (HostVariable &source : text->sources)
                if (source.token != 0)
                    Sources.push_back(&source);
        } else if ((*child)->kind == ELEMENT_ICON) {
            IconElement *icon = (IconElement *)*child;
            Icons.push_back(icon);
            if (icon->source.token != 0)
                Sources.push_back(&icon->source);
        }
    }
    NdSettingsOpen(); // the display settings block, read back after every update
    // A climb in managed speed: heading 270, altitude 12000, 250 kt, 1800 ft/min.
    TokenValues[0x6B] = 270;
    TokenValues[0x6D] = 12000;
    TokenValues[0x74] = 250;
    TokenValues[0x76] = 0.62;
    TokenValues[0x78] = 1800;
    TokenValues[0x2D] = 90;
    TokenValues[0x67] = 1;
    TokenValues[0x7B] = 1;
    TokenValues[0x6A] = 1;
}

// The value routines of the host's walk without the gauge: each returns at
// once, as a routine with nothing to do would.
double GAUGE_CALL EmptyTextValue(double) { return 0.0; }
double GAUGE_CALL EmptyIconValue(HostVariable *) { return 0.0; }

// The host's walk of the element list, the panel's value routines swapped
// for the empty ones for the benchmark's time (the elements' records are the
// gauge's own, so the walk reads the same memory) and put back after it.
void BM_HostWalkEmptyRoutines(benchmark::State &state)
{
    std::vector<TextValueRoutine> textRoutines;
    std::vector<IconValueRoutine> iconRoutines;
    for (TextElement *text : Texts) {
        textRoutines.push_back(text->valueRoutine);
        text->valueRoutine = EmptyTextValue;
    }
    for (IconElement *icon : Icons) {
        iconRoutines.push_back(icon->valueRoutine);
        icon->valueRoutine = EmptyIconValue;
    }
    uint64_t before = HeapAllocations();
    for (auto _ : state)
        Services.UpdateElements(GaugeRootElement);
    ReportHeapAllocations(state, before);
    for (size_t i = 0; i < Texts.size(); ++i)
        Texts[i]->valueRoutine = textRoutines[i];
    for (size_t i = 0; i < Icons.size(); ++i)
        Icons[i]->valueRoutine = iconRoutines[i];
    if (Sources.size() != 19)
        state.SkipWithError("the panel does not refresh nineteen variables");
}
BENCHMARK(BM_HostWalkEmptyRoutines);

// The usual frame: nothing the windows show has changed.
void BM_PanelUpdate(benchmark::State &state)
{
    uint64_t before = HeapAllocations();
    for (auto _ : state)
        GaugeHeaderRecord.update();
    ReportHeapAllocations(state, before);
    if (Texts.size() != 5 || TextBuffers[0][0] == '\0')
        state.SkipWithError("the windows were not written");
}
BENCHMARK(BM_PanelUpdate);

// A knob turning: the heading window's value changes every update.
void BM_PanelUpdateHeadingTurning(benchmark::State &state)
{
    uint64_t before = HeapAllocations();
    int heading = 0;
    for (auto _ : state) {
        TokenValues[0x6B] = (double)(heading = (heading + 1) % 360);
        GaugeHeaderRecord.update();
    }
    ReportHeapAllocations(state, before);
    TokenValues[0x6B] = 270;
}
BENCHMARK(BM_PanelUpdateHeadingTurning);

} // namespace

int main(int argc, char **argv)
{
    if (!StartBenchmarks(&argc, argv))
        return 1;
    InstallHost();
    BenchReport report;
    benchmark::RunSpecifiedBenchmarks(&report);
    report.RatioLine("panel_update", "BM_PanelUpdate", "BM_HostWalkEmptyRoutines", 1.3);
    report.AllocationsPart("allocations_per_frame", {"BM_PanelUpdate", "BM_PanelUpdateHeadingTurning"});
    NdSettingsClose();
    benchmark::Shutdown();
    return report.Missed() ? 1 : 0;
}
