// NavDisplay's update over the gauge's own code, through the gauge header as
// the host calls it, with a minimal host: its RefreshVariable copies the
// value of the record's token out of a table, its InstallElements gives the
// display's image a 512 x 512 bitmap as simhost does, and its other element
// routines do nothing. The benchmark plays both partners: it writes the
// panel's four settings into "NDPassData" as the panel writes them, and
// publishes a 255-waypoint plan in "fltplanMap1" as the FMC does. Measured
// in the same run:
//   - the host's own refresh of the display's variables (the same calls
//     through the service table);
//   - an update with nothing moved (no redraw), in ARC MAP at 40 NM;
//   - an update that redraws, the heading a tenth of a degree on each time,
//     in ARC MAP at 320 NM (every waypoint in view, every label shown) and
//     in PLAN at 10 NM (the legs running out of the picture).
// Every benchmark reports its heap allocations per update after the first
// draw of its picture. After the runs the program prints the report lines
// of bench/run.sh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/bench_support.h"
#include "bench/heap_count.h"
#include "display/plan_link.h"
#include "display/variables.h"
#include "host/gauge_frame.h"
#include "navmath/plan_geometry.h"
#include "ndsettings/nd_slots.h"
#include "planfile/plan_format.h"
#include "platform/platform.h"

namespace {

// ---- The minimal host ---------------------------------------------------

double TokenValues[0x200];

void GAUGE_CALL RefreshStandIn(HostVariable *record) { record->value = TokenValues[record->token & 0x1FF]; }

const int ImageSize = 512;
uint32_t Pixels[ImageSize * ImageSize];
HostImage Image = {0, ImageSize, ImageSize, ImageSize * 4, Pixels, {0, 0, 0}};

DrawnImageElement *Display() { return (DrawnImageElement *)GaugeRootElement; }

// Gives the self-drawn image its bitmap, as simhost's InstallElements does.
void GAUGE_CALL InstallStandIn(GaugeElementHead *root, HostHandle)
{
    if ((root->drawFlags & IMAGE_CREATE_DIBSECTION) != 0)
        ((DrawnImageElement *)root)->image = &Image;
}
void GAUGE_CALL ElementsStandIn(GaugeElementHead *) {}
void GAUGE_CALL MouseStandIn(MouseArea *, GaugeHeader *, void *) {}
void GAUGE_CALL MouseListStandIn(MouseArea *, GaugeHeader *) {}

HostServices Services = {};

void InstallHost()
{
    Services.RefreshVariable = RefreshStandIn;
    Services.BindVariable = RefreshStandIn;
    Services.InstallElements = InstallStandIn;
    Services.InitializeElements = ElementsStandIn;
    Services.UpdateElements = ElementsStandIn;
    Services.KillElements = ElementsStandIn;
    Services.InstallMouseAreas = MouseStandIn;
    Services.RegisterMouseAreas = MouseListStandIn;
    Services.UnregisterMouseAreas = MouseListStandIn;
    ImportTable.entries[0].services = &Services;
}

// The host has plotted the picture: the gauge clears the bit when it has
// drawn a new one.
void Plotted() { Display()->head.drawFlags |= IMAGE_ON_SCREEN; }
bool Redrawn() { return (Display()->head.drawFlags & IMAGE_ON_SCREEN) == 0; }

// ---- The partners' blocks ---------------------------------------------------

PlatformSharedBlock SettingsBlock = {};
PlatformSharedBlock PlanBlock = {};

// Writes the panel's four settings into its block, as the panel does.
void SetDisplay(int ndMode, int mapMode, uint32_t item, uint32_t range)
{
    char *slots = (char *)SettingsBlock.bytes;
    NdSlotWriteDecimal(slots + ND_SLOT_MODE * ND_SLOT_SIZE, ND_MODE_VALUE_AT, ndMode);
    NdSlotWriteDecimal(slots + ND_SLOT_MAP * ND_SLOT_SIZE, ND_MAP_VALUE_AT, mapMode);
    NdSlotWriteHexByte(slots + ND_SLOT_ITEM * ND_SLOT_SIZE, ND_ITEM_VALUE_AT, item);
    NdSlotWriteThreeDigits(slots + ND_SLOT_RANGE * ND_SLOT_SIZE, ND_RANGE_VALUE_AT, range);
}

const double AircraftLatitude = 40.0;
const double AircraftLongitude = 10.0;
const int WaypointCount = 255;

// "N40 12 34.56" or "E010 12 34.56".
std::string Coordinate(double degrees, bool latitude)
{
    char hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
    double a = std::fabs(degrees);
    int whole = (int)a;
    double minutes = (a - whole) * 60.0;
    int m = (int)minutes;
    double seconds = (minutes - m) * 60.0;
    if (seconds >= 59.995) {
        seconds = 0.0;
        m += 1;
    }
    char text[24];
    snprintf(text, sizeof text, latitude ? "%c%02d %02d %05.2f" : "%c%03d %02d %05.2f", hemisphere, whole,
             m, seconds);
    return text;
}

// A route of 255 waypoints that puts every one of them inside the ARC at
// 320 NM, heading north: from a departure 20 NM behind the aircraft, rows
// across the track every 14 NM from 30 NM ahead, each as wide as the arc
// allows (45 degrees either side, 310 NM out), flown left and right in turn
// with a waypoint every 20 NM; FIX, VOR and NDB in turn, TOC and TOD
// records, the destination airport last.
std::string RoutePlanText()
{
    std::string text = "AIRCRAFT=Airbus A320-214\r\nCRUISE_SPEED=440\r\nCRUISE_ALTITUDE=35000\r\n"
                       "CLIMB_RATE=2000\r\nDESCENT_RATE=1800\r\nCLIMB_SPEED=290\r\n"
                       "DESCENT_SPEED=280\r\n\r\n[WAYPOINTS]\r\n";
    const char *kinds[] = {"FIX", "VOR", "NDB"};
    double scale = std::cos(AircraftLatitude * navmath::kPlanPi / 180.0);
    int row = 0, column = 0;
    double distance = 0.0, lastAhead = -20.0, lastSide = 0.0;
    for (int n = 0; n < WaypointCount; ++n) {
        double ahead = -20.0, side = 0.0;
        if (n > 0) {
            ahead = 30.0 + 14.0 * row;
            double half = std::fmin(ahead, std::sqrt(310.0 * 310.0 - ahead * ahead));
            int across = (int)(2.0 * half / 20.0);
            side = (row % 2 == 0 ? -half : half) + (row % 2 == 0 ? 20.0 : -20.0) * column;
            if (++column > across) {
                column = 0;
                ++row;
            }
        }
        distance += std::hypot(ahead - lastAhead, side - lastSide);
        lastAhead = ahead;
        lastSide = side;
        bool airport = n == 0 || n == WaypointCount - 1;
        const char *kind = airport ? "APT" : n == 10 ? "TOC" : n == 240 ? "TOD" : kinds[n % 3];
        char ident[8];
        snprintf(ident, sizeof ident, "%s", n == 0 ? "LIMC" : airport ? "LIRF" : "");
        if (ident[0] == '\0')
            snprintf(ident, sizeof ident, n == 10 || n == 240 ? "*****" : "W%03d", n);
        double latitude = AircraftLatitude + ahead / 60.0;
        double longitude = AircraftLongitude + side / (60.0 * scale);
        int minutes = (int)(distance / 7.0); // 420 kt
        char record[WAYPOINT_RECORD_LENGTH + 1];
        snprintf(record, sizeof record, "%-5.5s%-5.5s  %-25.25s %-6.6s  %s  %s  %5d  %03d  %-8.1f%02d:%02d   ",
                 kind, ident, "SOME WAYPOINT", "113.75", Coordinate(latitude, true).c_str(),
                 Coordinate(longitude, false).c_str(), 35000, 0, distance, minutes / 60 % 100, minutes % 60);
        text += record;
        text += "\r\n";
    }
    return text;
}

// Publishes the plan in "fltplanMap1" as the FMC leaves it there: the text
// with a zero in place of each record's CR and of the last byte.
bool PublishPlan()
{
    std::string text = RoutePlanText();
    uint32_t size = (uint32_t)text.size();
    if (!PlatformCreateSharedBlock("fltplanMap1", size, &PlanBlock) || PlanBlock.size < size)
        return false;
    memcpy(PlanBlock.bytes, text.data(), size);
    uint32_t offsets[WaypointCount];
    if (WaypointRecordOffsets(text.c_str(), size, offsets, WaypointCount) != WaypointCount)
        return false;
    for (uint32_t offset : offsets)
        if (offset + WAYPOINT_RECORD_LENGTH < size)
            PlanBlock.bytes[offset + WAYPOINT_RECORD_LENGTH] = 0;
    PlanBlock.bytes[size - 1] = 0;
    return true;
}

// ---- The flight -----------------------------------------------------------

// Cruise at 10,000 ft, 250 kt indicated, heading north with no wind, over
// the route's first leg, no NAV1 station; the clock stands still.
void SetFlight()
{
    TokenValues[0x47] = AircraftLatitude / navmath::kLatitudeUnitDegrees;
    TokenValues[0x48] = AircraftLongitude / navmath::kLongitudeUnitDegrees;
    TokenValues[0x49] = 10000 * 0.3048;
    TokenValues[0x3D] = 250;
    TokenValues[0x56] = 0;
    TokenValues[0x6B] = 10;
    TokenValues[0x2D] = 350;
    TokenValues[0x157] = 0;
    TokenValues[0x158] = 0;
    TokenValues[0x03] = 12;
    TokenValues[0x04] = 30;
    TokenValues[0x05] = 0;
    TokenValues[0x29] = 0;
    TokenValues[0x2B] = 0;
}

void Update() { GaugeHeaderRecord.update(); }

// Shows the display as asked and draws its picture once, untimed: the
// first draw of a picture may grow the drawing's buffers.
void Prepare(int ndMode, int mapMode, uint32_t range)
{
    SetFlight();
    SetDisplay(ndMode, mapMode, 0x1F, range);
    Update();
    Update();
    Plotted();
}

// ---- Benchmarks -----------------------------------------------------------

void BM_HostRefreshNd(benchmark::State &state)
{
    Prepare(1, 1, 40);
    HostServices *host = Host();
    uint64_t before = HeapAllocations();
    for (auto _ : state) {
        for (FreeVariable &v : NdVariables)
            host->RefreshVariable(&v.var);
        benchmark::ClobberMemory();
    }
    ReportHeapAllocations(state, before);
}
BENCHMARK(BM_HostRefreshNd);

// Nothing the picture shows changes: no update redraws it.
void BM_NdUpdateIdle(benchmark::State &state)
{
    Prepare(1, 1, 40);
    uint64_t before = HeapAllocations();
    for (auto _ : state)
        Update();
    ReportHeapAllocations(state, before);
    if (Redrawn())
        state.SkipWithError("an update with nothing moved redrew the picture");
    else if (!NdPlan.held || NdPlan.count != WaypointCount)
        state.SkipWithError("the display did not take the published plan");
}
BENCHMARK(BM_NdUpdateIdle);

// Each update finds the heading a tenth of a degree on, and redraws.
void Redraws(benchmark::State &state)
{
    uint64_t before = HeapAllocations();
    bool turned = false;
    bool missed = false;
    for (auto _ : state) {
        TokenValues[0x56] = (turned = !turned) ? 0.1 : 0.0;
        Update();
        missed = missed || !Redrawn();
        Plotted();
    }
    ReportHeapAllocations(state, before);
    TokenValues[0x56] = 0;
    if (missed)
        state.SkipWithError("a turned heading did not redraw the picture");
    else if (!NdPlan.held || NdPlan.count != WaypointCount)
        state.SkipWithError("the display did not take the published plan");
}

void BM_NdRedrawArc320(benchmark::State &state)
{
    Prepare(1, 1, 320);
    Redraws(state);
}
BENCHMARK(BM_NdRedrawArc320)->Unit(benchmark::kMicrosecond);

void BM_NdRedrawPlan10(benchmark::State &state)
{
    Prepare(1, 2, 10);
    Redraws(state);
}
BENCHMARK(BM_NdRedrawPlan10)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (!StartBenchmarks(&argc, argv))
        return 1;
    InstallHost();
    if (!PublishPlan()) {
        fprintf(stderr, "nd_bench: the plan block could not be published\n");
        return 1;
    }
    GaugeHeaderRecord.install(0);
    GaugeHeaderRecord.initialize();
    if (!PlatformOpenSharedBlock(ND_BLOCK_NAME, ND_BLOCK_SIZE, &SettingsBlock) ||
        SettingsBlock.size < ND_SLOT_COUNT * ND_SLOT_SIZE) {
        fprintf(stderr, "nd_bench: the settings block could not be opened\n");
        return 1;
    }
    BenchReport report;
    benchmark::RunSpecifiedBenchmarks(&report);
    report.RatioLine("nd_update_idle", "BM_NdUpdateIdle", "BM_HostRefreshNd", 1.3);
    report.Line("nd_redraw_arc_320", report.MedianNs("BM_NdRedrawArc320") / 1e6, "ms", 2.0);
    report.Line("nd_redraw_plan_10", report.MedianNs("BM_NdRedrawPlan10") / 1e6, "ms", 1.0);
    // The display's allocations per frame: the most any kind of update made
    // after its picture's first draw (bench/run.sh adds them over the
    // processes).
    report.AllocationsPart("nd_allocations_per_frame",
                           {"BM_NdUpdateIdle", "BM_NdRedrawArc320", "BM_NdRedrawPlan10"});
    GaugeHeaderRecord.kill();
    PlatformCloseSharedBlock(&SettingsBlock);
    PlatformCloseSharedBlock(&PlanBlock);
    benchmark::Shutdown();
    return report.Missed() ? 1 : 0;
}
