// What the FMC benchmarks share around Google Benchmark: a reporter that
// keeps each benchmark's time per operation, so that a program can print the
// ratio of two measured in the same run, and the check that the heap
// allocation counter really counts.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter();
    void ReportRuns(const std::vector<Run> &runs) override;
    // Prints "label: ratio (numerator ns / denominator ns)" when both ran.
    void PrintRatio(const char *label, const char *numerator, const char *denominator) const;

private:
    std::map<std::string, double> nanoseconds_;
};

// False (with a message) when the counter missed an allocation: its zeros
// would then mean nothing.
bool HeapCounterCounts(void);
