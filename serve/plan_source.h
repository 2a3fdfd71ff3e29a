// A plan source as `simhost serve` takes it, from --plan or an upload: an
// FMC plan as it is, any other format that `fmcplan import` reads turned
// into an FMC plan by its importer; and the plan's name in the plan folder,
// made of the source's file name in plain letters, digits, '-' and '_'
// (never a path). Pure functions, no state.
#pragma once

#include <filesystem>
#include <string>

struct PlanSource {
    std::string text; // the FMC plan file's bytes
    std::string name; // its name in the plan folder, without the extension
};

// The largest plan source read.
constexpr size_t MaxPlanSourceBytes = 256 * 1024;

// False, with a one-line reason naming `path`, when the bytes are no plan
// the FMC or the importer reads, or the plan has an error `fmcplan check`
// finds (its first, with its line and column).
bool TakePlanSource(const std::string &bytes, const std::string &path, PlanSource *out, std::string *error);

// `name`, or `name-2`, `name-3`, ... : the first that no file (nor a
// symbolic link, even a broken one) holds as NAME.pln in `folder`, so that
// a plan taken in never replaces one already there.
std::string FreePlanName(const std::filesystem::path &folder, const std::string &name);

// A plan name from a file name: its last part without the extension, in
// plain characters, at most 32 of them; "UPLOAD" when nothing is left.
std::string PlanNameOf(const std::string &fileName);
