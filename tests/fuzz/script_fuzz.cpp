// Fuzz target: simhost's script reader. The input is a script, run as
// `simhost run` runs one, over a scratch folder. Only what would leave the
// scratch folder or take long is tamed first, line by line: `load` gets one
// of the two gauges for its path, `png` and `file` a fixed file of the
// folder, `sleep` one millisecond and `frame` at most 99 frames. Every other
// command, number, escape and argument is read as written.
#include <sstream>
#include <string>

#include "simhost/script.h"
#include "tests/fuzz/fuzz_host.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzHostStart();
    return 0;
}

static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The line with its second word (from `from`) replaced by `word`.
static std::string replace_argument(const std::string &line, size_t from, const std::string &word)
{
    size_t start = from;
    while (start < line.size() && blank(line[start]))
        ++start;
    size_t end = start;
    while (end < line.size() && !blank(line[end]))
        ++end;
    return line.substr(0, start) + (start == from ? " " : "") + word + line.substr(end);
}

static std::string tame(const std::string &line)
{
    size_t start = 0;
    while (start < line.size() && blank(line[start]))
        ++start;
    size_t end = start;
    while (end < line.size() && !blank(line[end]))
        ++end;
    std::string command = line.substr(start, end - start);
    if (command == "load")
        return replace_argument(line, end, line.size() % 2 == 0 ? "NavComputer" : "GuidancePanel");
    if (command == "png")
        return replace_argument(line, end, "picture.png");
    if (command == "file")
        return "file picture.png";
    if (command == "sleep")
        return "sleep 1";
    if (command == "frame") {
        size_t n = end;
        while (n < line.size() && blank(line[n]))
            ++n;
        size_t digits = n;
        while (digits < line.size() && !blank(line[digits]))
            ++digits;
        if (digits - n > 2)
            return "frame 1";
    }
    return line;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text((const char *)data, size), tamed, line;
    std::istringstream lines(text);
    while (std::getline(lines, line))
        tamed += tame(line) + "\n";
    ScriptPlaces places;
    places.startDir = FuzzFolder();
    places.gaugeDir = FUZZ_GAUGE_DIR;
    Script script(places);
    std::istringstream in(tamed);
    script.Run(in);
    FuzzDropEvents();
    return 0;
}
