// The benchmarks' report, the heap counter's self-check, the block-name
// prefix and the plan folder.
#include "bench/bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

#include "bench/heap_count.h"

// Both the table and its error messages go to standard error, which leaves standard output to the
// lines that Line and AllocationsPart print.
BenchReport::BenchReport() : ConsoleReporter(OO_Tabular) { SetOutputStream(&std::cerr); SetErrorStream(&std::cerr); }

void BenchReport::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        // Only per-repetition iteration runs become samples; other run types, such as the
        // aggregates Google Benchmark adds after repetitions, are skipped so that medians are
        // taken over repetitions alone.
        if (run.run_type != Run::RT_Iteration)
            continue;
        // operator[] creates the entry, so a benchmark whose only repetitions failed still has
        // one, marked failed.
        Samples &s = samples_[run.run_name.function_name];
        // One failed repetition marks the whole benchmark failed, and find then returns null even
        // if other repetitions left samples.
        if (run.error_occurred) {
            s.failed = true;
            continue;
        }
        // Converts to nanoseconds: an adjusted time of 2.5 reported in kMillisecond becomes 2.5e6
        // ns, while a nanosecond run keeps scale 1.
        double scale = run.time_unit == benchmark::kMicrosecond   ? 1e3
                       : run.time_unit == benchmark::kMillisecond ? 1e6
                       : run.time_unit == benchmark::kSecond      ? 1e9
                                                                  : 1.0;
        // The time the benchmark's own thread ran: on a shared machine the
        // wall clock also counts the time it waited for a processor.
        s.nanoseconds.push_back(run.GetAdjustedCPUTime() * scale);
        // Each user counter gets one value per repetition, in run order, for MedianCounter and
        // MaxCounter.
        for (const auto &counter : run.counters)
            s.counters[counter.first].push_back(counter.second.value);
    }
    ConsoleReporter::ReportRuns(runs);
}

const BenchReport::Samples *BenchReport::find(const char *benchmark) const
{
    auto it = samples_.find(benchmark);
    // Unknown names, failed benchmarks and benchmarks with no kept repetition all give null, which
    // the callers turn into -1.
    if (it == samples_.end() || it->second.failed || it->second.nanoseconds.empty())
        return nullptr;
    return &it->second;
}

// The parameter is taken by value, so sorting leaves the stored samples in run order. For example,
// {3,1,2} gives 2 and {4,1,3,2} gives (2+3)/2 = 2.5.
static double median(std::vector<double> values)
{
    // Returning -1 here keeps the negative "failed" convention the callers pass on.
    if (values.empty())
        return -1.0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double BenchReport::MedianNs(const char *benchmark) const
{
    const Samples *s = find(benchmark);
    return s != nullptr ? median(s->nanoseconds) : -1.0;
}

double BenchReport::MedianCounter(const char *benchmark, const char *counter) const
{
    const Samples *s = find(benchmark);
    if (s == nullptr || s->counters.count(counter) == 0)
        return -1.0;
    return median(s->counters.at(counter));
}

double BenchReport::MaxCounter(const char *benchmark, const char *counter) const
{
    const Samples *s = find(benchmark);
    if (s == nullptr || s->counters.count(counter) == 0)
        return -1.0;
    const std::vector<double> &v = s->counters.at(counter);
    // The vector is never empty here, because an entry exists only after a push_back in
    // ReportRuns.
    return *std::max_element(v.begin(), v.end());
}

void BenchReport::Line(const char *name, double value, const char *unit, double goal)
{
    // A negative (failed) value or one above the goal is a miss, and a value equal to the goal
    // passes. missed_ only ever goes from false to true.
    bool ok = value >= 0.0 && value <= goal;
    missed_ = missed_ || !ok;
    if (value < 0.0)
        printf("bench %s failed %s goal %g MISS\n", name, unit, goal);
    else
        printf("bench %s %.2f %s goal %g %s\n", name, value, unit, goal, ok ? "ok" : "MISS");
    fflush(stdout);
}

// Gives -1 when either median failed or the denominator is zero, so no division by zero reaches
// Line. For example, 130 over 100 gives 1.3.
static double ratio(double top, double bottom) { return top >= 0.0 && bottom > 0.0 ? top / bottom : -1.0; }

void BenchReport::RatioLine(const char *name, const char *numerator, const char *denominator,
                            double goal)
{
    Line(name, ratio(MedianNs(numerator), MedianNs(denominator)), "ratio", goal);
}

void BenchReport::CounterRatioLine(const char *name, const char *numerator, const char *denominator,
                                   const char *counter, double goal)
{
    Line(name, ratio(MedianCounter(numerator, counter), MedianCounter(denominator, counter)), "ratio",
         goal);
}

void BenchReport::AllocationsPart(const char *name, std::initializer_list<const char *> benchmarks) const
{
    // Once any benchmark gives -1, `most` stays -1 for the rest of the loop: maxima 2, -1, 5 step
    // through 2, -1, -1.
    double most = 0.0;
    for (const char *benchmark : benchmarks) {
        double n = MaxCounter(benchmark, "heap_allocs_per_op");
        most = n < 0.0 || most < 0.0 ? -1.0 : std::max(most, n);
    }
    printf("part %s %g\n", name, most);
    fflush(stdout);
}

void ReportHeapAllocations(benchmark::State &state, uint64_t before)
{
    // kAvgIterations divides the total by the iteration count, so 300 allocations over 100
    // iterations report 3.
    state.counters["heap_allocs_per_op"] = benchmark::Counter(
        (double)(HeapAllocations() - before), benchmark::Counter::kAvgIterations);
}

bool HeapCounterCounts(void)
{
    uint64_t before = HeapAllocations();
    // The volatile pointer keeps the compiler from dropping the malloc/free pair, which would
    // leave the count unchanged even with a working counter.
    void *volatile probe = malloc(16);
    free(probe);
    if (HeapAllocations() != before)
        return true;
    fprintf(stderr, "the heap allocation counter does not count\n");
    return false;
}

void UseOwnBlockNames(void)
{
    // The pid gives each benchmark process a different prefix, and overwrite flag 1 replaces any
    // prefix inherited from the environment.
    std::string prefix = "bench" + std::to_string(getpid()) + "_";
    setenv("GAUGE_SHM_PREFIX", prefix.c_str(), 1);
}

bool StartBenchmarks(int *argc, char **argv)
{
    UseOwnBlockNames();
    // Initialize takes the options it knows out of argc and argv.
    benchmark::Initialize(argc, argv);
    return HeapCounterCounts();
}

void WritePlanFolder(const char *tag, const char *fileName, std::string_view text)
{
    // The pid suffix keeps folders of concurrent runs apart.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                (std::string(tag) + "." + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "NavData" / "FlightPlans");
    // The relative path below resolves inside the new folder only because the folder is now
    // current, and RemovePlanFolder relies on it still being current.
    std::filesystem::current_path(dir);
    std::string path = std::string("NavData/FlightPlans/") + fileName;
    FILE *file = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
}

void RemovePlanFolder(void)
{
    // The code steps out to the parent first, then removes the whole tree, including the plan
    // file.
    std::filesystem::path dir = std::filesystem::current_path();
    std::filesystem::current_path(dir.parent_path());
    std::filesystem::remove_all(dir);
}
