// Helpers of the plan tool's tests: sample files and importing them.
#pragma once

#include <optional>
#include <string>

#include "fmcplan/import.h"
#include "fmcplan/text_input.h"
#include "toolfile/whole_file.h"

// A file's bytes, read as the tool reads plans; nothing when it cannot be.
inline std::optional<std::string> ReadPlan(const std::string &path)
{
    std::string bytes, why;
    if (!toolfile::ReadPlanFile(path, &bytes, &why))
        return std::nullopt;
    return bytes;
}

inline std::string Sample(const std::string &name)
{
    return std::string(FMCPLAN_SAMPLES) + "/" + name;
}

inline std::string SampleBytes(const std::string &name)
{
    auto bytes = ReadPlan(Sample(name));
    return bytes ? *bytes : std::string();
}

inline fmcplan::ImportResult ImportSample(const std::string &name,
                                          const fmcplan::PlanOptions &options = {})
{
    return fmcplan::ImportSource(SampleBytes(name), name, fmcplan::SourceFormat::Unknown, options);
}
