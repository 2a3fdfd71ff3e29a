// The benchmarks' ratio reporter, the heap counter's self-check and the
// plan folder.
#include "bench/bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "bench/heap_count.h"

RatioReporter::RatioReporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}

void RatioReporter::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs)
        if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
            nanoseconds_[run.run_name.function_name] =
                run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMicrosecond   ? 1e3
                                             : run.time_unit == benchmark::kMillisecond ? 1e6
                                                                                         : 1.0);
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::PrintRatio(const char *label, const char *numerator,
                               const char *denominator) const
{
    auto top = nanoseconds_.find(numerator);
    auto bottom = nanoseconds_.find(denominator);
    if (top != nanoseconds_.end() && bottom != nanoseconds_.end())
        printf("%s: %.2f (%.1f ns / %.1f ns)\n", label, top->second / bottom->second, top->second,
               bottom->second);
}

bool HeapCounterCounts(void)
{
    uint64_t before = HeapAllocations();
    void *volatile probe = malloc(16);
    free(probe);
    if (HeapAllocations() != before)
        return true;
    fprintf(stderr, "the heap allocation counter does not count\n");
    return false;
}

void WritePlanFolder(const char *tag, const char *fileName, std::string_view text)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                (std::string(tag) + "." + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "NavData" / "FlightPlans");
    std::filesystem::current_path(dir);
    std::string path = std::string("NavData/FlightPlans/") + fileName;
    FILE *file = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
}

void RemovePlanFolder(void)
{
    std::filesystem::path dir = std::filesystem::current_path();
    std::filesystem::current_path(dir.parent_path());
    std::filesystem::remove_all(dir);
}
