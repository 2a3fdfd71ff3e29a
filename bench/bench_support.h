// What the benchmarks share around Google Benchmark: the report that keeps
// every repetition of every benchmark and prints bench/run.sh's lines (the
// median over the repetitions against its goal), the check that the heap
// allocation counter really counts, the block-name prefix of the benchmarks,
// and the temporary folder that holds a benchmark's plan file.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Google Benchmark's console table goes to standard error; the report's
// lines go to standard output, one a measure:
//   bench <name> <median> <unit> goal <goal> <ok|MISS>
// Every goal is an upper bound. A measure whose benchmark failed or did not
// run prints "failed" as its median and MISS.
class BenchReport : public benchmark::ConsoleReporter {
public:
    BenchReport();
    void ReportRuns(const std::vector<Run> &runs) override;
    // Median over the repetitions of the processor time per operation of the
    // benchmark's thread, in ns; a
    // negative value when the benchmark failed or did not run.
    double MedianNs(const char *benchmark) const;
    // Median over the repetitions of a user counter; negative as above.
    double MedianCounter(const char *benchmark, const char *counter) const;
    // Largest value of a user counter over the repetitions; negative as above.
    double MaxCounter(const char *benchmark, const char *counter) const;
    // Prints one line; `value` negative means failed.
    void Line(const char *name, double value, const char *unit, double goal);
    // Prints the line of a ratio of two medians of time.
    void RatioLine(const char *name, const char *numerator, const char *denominator, double goal);
    // Prints the line of a ratio of two medians of a user counter.
    void CounterRatioLine(const char *name, const char *numerator, const char *denominator,
                          const char *counter, double goal);
    // Prints "part <name> <count>": the most heap allocations per operation
    // any of `benchmarks` made (bench/run.sh adds the parts into one line);
    // -1 when any of them failed.
    void AllocationsPart(const char *name, std::initializer_list<const char *> benchmarks) const;
    // True when any line printed so far missed its goal or failed.
    bool Missed() const { return missed_; }

private:
    struct Samples {
        std::vector<double> nanoseconds;
        std::map<std::string, std::vector<double>> counters;
        bool failed = false;
    };
    const Samples *find(const char *benchmark) const;
    std::map<std::string, Samples> samples_;
    bool missed_ = false;
};

// False (with a message) when the counter missed an allocation: its zeros
// would then mean nothing.
bool HeapCounterCounts(void);

// Sets the benchmark's "heap_allocs_per_op" counter: the heap allocations
// made since `before` (a HeapAllocations() count), per iteration.
void ReportHeapAllocations(benchmark::State &state, uint64_t before);

// Gives the benchmark program a named-block prefix of its own (GAUGE_SHM_PREFIX
// "bench<pid>_" before any block is made), so that its blocks never meet
// those of a test run or of the simulator's gauges on the same machine.
void UseOwnBlockNames(void);

// The start every benchmark program makes: its own block names, Google
// Benchmark's options taken from the command line, and the heap counter
// checked. False (with a message) when the counter does not count.
bool StartBenchmarks(int *argc, char **argv);

// Makes a fresh folder `<tag>.<pid>` in the temporary directory with
// NavData/FlightPlans/<fileName> holding `text`, and makes it the current
// directory, as the simulator's folder is for the gauge.
void WritePlanFolder(const char *tag, const char *fileName, std::string_view text);
// Leaves the folder WritePlanFolder made and removes it.
void RemovePlanFolder(void);
