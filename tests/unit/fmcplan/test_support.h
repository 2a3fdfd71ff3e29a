// Helpers of the plan tool's tests: sample files and importing them.
#pragma once

#include <string>

#include "fmcplan/import.h"
#include "fmcplan/text_input.h"

inline std::string Sample(const std::string &name)
{
    return std::string(FMCPLAN_SAMPLES) + "/" + name;
}

inline std::string SampleBytes(const std::string &name)
{
    auto bytes = fmcplan::ReadFileBytes(Sample(name));
    return bytes ? *bytes : std::string();
}

inline fmcplan::ImportResult ImportSample(const std::string &name,
                                          const fmcplan::PlanOptions &options = {})
{
    return fmcplan::ImportSource(SampleBytes(name), name, fmcplan::SourceFormat::Unknown, options);
}
