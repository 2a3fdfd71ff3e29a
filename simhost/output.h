// What simhost prints: result lines on standard output (whole lines, safe to
// print from the gauges' own threads), the trace of host calls that
// `trace on` switches on, and the fatal report of a gauge that broke the
// host's rules. State: the trace switch and its name filter.
#pragma once

#include <string>
#include <vector>

// Prints one line on standard output.
void PrintLine(const std::string &line);

// Flushes standard output (before an exit, and before reading stdin).
void FlushOutput();
// Flushes standard output and tells whether everything printed so far
// reached it (false, for example, on a full disk).
bool OutputWritten();

// The trace of host calls: off, every name, or only the listed names
// (service names such as "InstallElements", gauge routine names such as
// "GaugeInstall").
void SetTrace(bool on, const std::vector<std::string> &names);
bool TraceWanted(const char *name);
// Prints a trace line when `name` is wanted: "<kind> <name>[ <details>]".
void TraceLine(const char *kind, const char *name, const std::string &details);

// A gauge broke a rule of the host (an unserved service position, a service
// on the wrong thread, a malformed record): prints "simhost: <what>" on
// standard error and ends the process at once with status 3, since the
// gauge's state can no longer be trusted.
[[noreturn]] void HostFault(const std::string &what);
