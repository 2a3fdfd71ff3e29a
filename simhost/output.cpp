// Standard output lines, the host-call trace and the fatal fault report.
// State: the trace switch and filter, and the lock that keeps lines whole
// when a gauge's thread prints.
#include "simhost/output.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

static std::mutex OutputLock;
static std::atomic<bool> TraceOn{false};
static std::vector<std::string> TraceNames; // empty: every name

void PrintLine(const std::string &line)
{
    std::lock_guard<std::mutex> hold(OutputLock);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void FlushOutput()
{
    std::lock_guard<std::mutex> hold(OutputLock);
    std::fflush(stdout);
}

bool OutputWritten()
{
    std::lock_guard<std::mutex> hold(OutputLock);
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

void SetTrace(bool on, const std::vector<std::string> &names)
{
    std::lock_guard<std::mutex> hold(OutputLock);
    TraceNames = names;
    TraceOn = on;
}

bool TraceWanted(const char *name)
{
    if (!TraceOn)
        return false;
    std::lock_guard<std::mutex> hold(OutputLock);
    return TraceNames.empty() ||
           std::find(TraceNames.begin(), TraceNames.end(), name) != TraceNames.end();
}

void TraceLine(const char *kind, const char *name, const std::string &details)
{
    if (!TraceWanted(name))
        return;
    std::string line = std::string(kind) + " " + name;
    if (!details.empty())
        line += " " + details;
    PrintLine(line);
}

void HostFault(const std::string &what)
{
    FlushOutput();
    std::fprintf(stderr, "simhost: %s\n", what.c_str());
    std::fflush(stderr);
    std::_Exit(3);
}
