// Flight plan benchmarks over the gauge's own code and the posix platform
// layer: loading a 255-record plan (file to named block, header, record
// table, ROUTE) against the bare work of the same run (open and map the
// file, create the named block, copy), and building the LEGS (254 legs),
// ROUTE and details pages over it. Every benchmark also reports the heap
// allocations per operation. After the runs the program prints the report
// lines of bench/run.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/heap_count.h"
#include "bench/bench_support.h"
#include "fmc/flightplan.h"
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "host/bounded_text.h"
#include "platform/platform.h"
#include "sound/sound_player.h"

namespace {

const char PlanPath[] = "NavData\\FlightPlans\\BENCH.pln";
const int RecordCount = 255;

// A plan as the planning tool writes it: header, sections, 255 records.
std::string BenchPlanText()
{
    std::string text = "AIRCRAFT=Airbus A320-214\r\nCRUISE_SPEED=440\r\nCRUISE_ALTITUDE=35000\r\n"
                       "CLIMB_RATE=2000\r\nDESCENT_RATE=1800\r\nCLIMB_SPEED=290\r\n"
                       "DESCENT_SPEED=280\r\n\r\n[DEPARTURE]\r\nAIRPORT=EGLL \r\n"
                       "RUNWAY=27L/268/12799\r\n\r\n[ARRIVAL]\r\nAIRPORT=LFPG \r\n"
                       "RUNWAY=09/090/08858\r\n\r\n[WAYPOINTS]\r\n";
    for (int n = 0; n < RecordCount; ++n) {
        const char *kind = n == 0 || n == RecordCount - 1 ? "APT" : n == 20 ? "TOC" : n == 230 ? "TOD" : "WPT";
        const char *ident = n == 0 ? "EGLL" : n == RecordCount - 1 ? "LFPG" : n == 20 || n == 230 ? "*****" : nullptr;
        char name[8];
        snprintf(name, sizeof name, "W%03d", n);
        char record[WAYPOINT_RECORD_LENGTH + 1];
        snprintf(record, sizeof record,
                 "%-5.5s%-5.5s  %-25.25s %-6.6s  N%02d %02d %05.2f  E%03d %02d %05.2f  %5d  %03d  "
                 "%-8.1f%02d:%02d   ",
                 kind, ident != nullptr ? ident : name, "SOME WAYPOINT", "113.75", 40 + n % 20,
                 n % 60, (n % 600) / 10.0, n % 30, (n * 7) % 60, (n % 500) / 10.0,
                 1000 + 100 * (n % 300), n % 360, 12.5 * n, n / 60, n % 60);
        text += record;
        text += "\r\n";
    }
    return text;
}

// The host's line buffers, as InstallElements gives them.
char LineBuffers[FMC_LINE_COUNT][64];

void InstallLines()
{
    for (int line = 0; line < FMC_LINE_COUNT; ++line)
        FmcLineElements[line].text = LineBuffers[line];
}

void LoadBenchPlan()
{
    TextCopy(PlanPathList[0], PATH_ENTRY_SIZE, PlanPath);
    ListPage = 1;
    LoadFlightPlan(0);
}

void BM_LoadPlan255(benchmark::State &state)
{
    uint64_t before = HeapAllocations();
    for (auto _ : state)
        LoadBenchPlan();
    ReportHeapAllocations(state, before);
    if (FlightPlan.LastWaypointIndex != RecordCount - 1)
        state.SkipWithError("the plan did not load");
}
BENCHMARK(BM_LoadPlan255);

// Open and map the file, create the named block, copy, release both.
void BM_BareWork255(benchmark::State &state)
{
    uint64_t before = HeapAllocations();
    for (auto _ : state) {
        PlatformFileView file;
        PlatformSharedBlock block;
        if (!PlatformMapFile(PlanPath, &file) ||
            !PlatformOpenSharedBlock("fltplanBench", file.size, &block)) {
            state.SkipWithError("the plan file or the block could not be opened");
            PlatformUnmapFile(&file);
            break;
        }
        memcpy(block.bytes, file.bytes, file.size);
        benchmark::ClobberMemory();
        PlatformCloseSharedBlock(&block);
        PlatformUnmapFile(&file);
    }
    ReportHeapAllocations(state, before);
}
BENCHMARK(BM_BareWork255);

void BM_LegsPage254(benchmark::State &state)
{
    LoadBenchPlan();
    uint64_t before = HeapAllocations();
    for (auto _ : state)
        ShowLegsPage(nullptr, 0);
    ReportHeapAllocations(state, before);
    if (DataList[RecordCount - 2][0] == '\0')
        state.SkipWithError("the legs were not listed");
}
BENCHMARK(BM_LegsPage254);

void BM_RoutePage(benchmark::State &state)
{
    LoadBenchPlan();
    uint64_t before = HeapAllocations();
    for (auto _ : state)
        ShowRoutePage(nullptr, 0);
    ReportHeapAllocations(state, before);
    if (strncmp(DataList[1], "EGLL", 4) != 0)
        state.SkipWithError("the route was not shown");
}
BENCHMARK(BM_RoutePage);

void BM_DetailsOpenClose(benchmark::State &state)
{
    LoadBenchPlan();
    ShowLegsPage(nullptr, 0);
    uint64_t before = HeapAllocations();
    for (auto _ : state) {
        ToggleWaypointDetails(200);
        ToggleWaypointDetails(200);
    }
    ReportHeapAllocations(state, before);
}
BENCHMARK(BM_DetailsOpenClose);

// Goals of the report lines (upper bounds).
const double PlanLoadGoalRatio = 2.0;
const double LegsGoalMicros = 10.0;
const double RouteGoalMicros = 10.0;

} // namespace

int main(int argc, char **argv)
{
    if (!StartBenchmarks(&argc, argv))
        return 1;
    WritePlanFolder("plan_bench", "BENCH.pln", BenchPlanText());
    InstallLines();
    PlayClick(FMC_CLICK_SOUND); // opens the sound device once, before any count
    BenchReport report;
    benchmark::RunSpecifiedBenchmarks(&report);
    report.RatioLine("plan_load_255", "BM_LoadPlan255", "BM_BareWork255", PlanLoadGoalRatio);
    report.Line("legs_254", report.MedianNs("BM_LegsPage254") / 1e3, "us", LegsGoalMicros);
    report.Line("route_page", report.MedianNs("BM_RoutePage") / 1e3, "us", RouteGoalMicros);
    ReleasePlanBlock();
    RemovePlanFolder();
    benchmark::Shutdown();
    return report.Missed() ? 1 : 0;
}
