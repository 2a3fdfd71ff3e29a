// What the FMC benchmarks share around Google Benchmark: a reporter that
// keeps each benchmark's time per operation, so that a program can print the
// ratio of two measured in the same run, the check that the heap allocation
// counter really counts, and the temporary folder that holds a benchmark's
// plan file.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>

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

// Makes a fresh folder `<tag>.<pid>` in the temporary directory with
// NavData/FlightPlans/<fileName> holding `text`, and makes it the current
// directory, as the simulator's folder is for the gauge.
void WritePlanFolder(const char *tag, const char *fileName, std::string_view text);
// Leaves the folder WritePlanFolder made and removes it.
void RemovePlanFolder(void);
