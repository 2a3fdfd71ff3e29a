// The plan tool's import of a 250-waypoint source, per format: reading,
// the profile, writing the plan text; and the check of the plan written.
// The goal is under 50 ms for an import of 250 waypoints.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "fmcplan/check.h"
#include "fmcplan/import.h"

namespace {

// The end waypoints are indices 0 and 249.
constexpr int Waypoints = 250;

// A route from 40 N 10 W eastward, a point every 0.2 degrees of longitude
// (about 9 NM), the ends airports.
double lat_of(int i) { return 40.0 + (i % 7) * 0.05; }
// Index 249 gives longitude -10 + 49.8 = 39.8, and the latitude cycles through seven values from
// 40.00 to 40.30.
double lon_of(int i) { return -10.0 + i * 0.2; }

std::string gpx_source()
{
    // Each waypoint is one rtept. The ends have elevation 100, the names A000 and A249 and the
    // type APT, and the others are WP001 to WP248 with the type FIX.
    std::string s = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><rte>\n";
    char line[200];
    for (int i = 0; i < Waypoints; ++i) {
        bool end = i == 0 || i == Waypoints - 1;
        std::snprintf(line, sizeof line,
                      "<rtept lat=\"%.6f\" lon=\"%.6f\"><ele>%d</ele><name>%s%03d</name>"
                      "<type>%s</type></rtept>\n",
                      lat_of(i), lon_of(i), end ? 100 : 0, end ? "A" : "WP", i, end ? "APT" : "FIX");
        s += line;
    }
    return s + "</rte></gpx>\n";
}

std::string xml_pln_source()
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SimBase.Document>"
                    "<FlightPlan.FlightPlan><CruisingAlt>35000</CruisingAlt>\n";
    char line[300];
    for (int i = 0; i < Waypoints; ++i) {
        bool end = i == 0 || i == Waypoints - 1;
        // Degrees, minutes and seconds from whole hundredths of a second.
        long lat = std::lround(lat_of(i) * 360000), lon = std::lround(std::fabs(lon_of(i)) * 360000);
        int ld = (int)(lat / 360000), lm = (int)(lat / 6000 % 60);
        double ls = (double)(lat % 6000) / 100;
        int od = (int)(lon / 360000), om = (int)(lon / 6000 % 60);
        double os = (double)(lon % 6000) / 100;
        std::snprintf(line, sizeof line,
                      "<ATCWaypoint id=\"P%03d\"><ATCWaypointType>%s</ATCWaypointType>"
                      "<WorldPosition>N%d\xC2\xB0 %d' %.2f\",%c%d\xC2\xB0 %d' %.2f\",+000100.00"
                      "</WorldPosition></ATCWaypoint>\n",
                      i, end ? "Airport" : "Intersection", ld, lm, ls, lon_of(i) < 0 ? 'W' : 'E', od,
                      om, os);
        s += line;
    }
    return s + "</FlightPlan.FlightPlan></SimBase.Document>\n";
}

std::string fms_source()
{
    // The fixed header names A000 and A249 as departure and destination and counts 250 records,
    // matching Waypoints.
    std::string s = "I\n1100 Version\nCYCLE 2301\nADEP A000\nADES A249\nNUMENR 250\n";
    char line[200];
    for (int i = 0; i < Waypoints; ++i) {
        bool end = i == 0 || i == Waypoints - 1;
        // i = 5 gives "11 WP005 DRCT 0.000000 40.250000 -9.000000", and the ends take 1 with ADEP
        // or ADES.
        std::snprintf(line, sizeof line, "%d %s%03d %s 0.000000 %.6f %.6f\n", end ? 1 : 11,
                      end ? "A" : "WP", i, i == 0 ? "ADEP" : end ? "ADES" : "DRCT", lat_of(i),
                      lon_of(i));
        s += line;
    }
    return s;
}

// SourceFormat::Unknown leaves ImportSource to tell the format from the text itself, and the same
// source string is imported on every iteration.
void import(benchmark::State &state, const std::string &source)
{
    size_t records = 0;
    for (auto _ : state) {
        fmcplan::ImportResult result =
            fmcplan::ImportSource(source, "bench", fmcplan::SourceFormat::Unknown, {});
        // Only the last iteration's record count is reported, so an import that produced no
        // records shows 0.
        records = result.plan.records.size();
        benchmark::DoNotOptimize(result.text.data());
    }
    state.counters["records"] = (double)records;
}

void BM_ImportGpx(benchmark::State &state) { import(state, gpx_source()); }
void BM_ImportXmlPln(benchmark::State &state) { import(state, xml_pln_source()); }
void BM_ImportFms(benchmark::State &state) { import(state, fms_source()); }

void BM_CheckImportedPlan(benchmark::State &state)
{
    // The plan text is produced once, before the loop, so only CheckPlan is timed.
    std::string plan = fmcplan::ImportSource(gpx_source(), "bench", fmcplan::SourceFormat::Unknown, {}).text;
    for (auto _ : state) {
        fmcplan::CheckResult r = fmcplan::CheckPlan(plan, "bench.pln");
        benchmark::DoNotOptimize(r.errors);
    }
}

} // namespace

// Milliseconds put the table in the unit of the 50 ms goal.
BENCHMARK(BM_ImportGpx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportXmlPln)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckImportedPlan)->Unit(benchmark::kMillisecond);
// BENCHMARK_MAIN runs with the default reporter, not BenchReport, so this program prints only
// Google Benchmark's own output.
BENCHMARK_MAIN();
