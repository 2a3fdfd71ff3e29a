// The host's one state: the loaded gauges in load order, the gauge whose
// routine or handler is running now (the host services act on it), the
// simulator's variables, the key event log and the flight model switch.
// Everything but the variables and the event log is touched on the panel
// thread only.
#pragma once

#include <memory>
#include <vector>

#include "simhost/events.h"
#include "simhost/variables.h"

class Gauge;

struct HostState {
    VariableStore variables;
    EventLog events;
    std::vector<std::unique_ptr<Gauge>> gauges;
    Gauge *running = nullptr;
    bool modelOn = false;
};

HostState &Host();

// Runs `work` as the given gauge's: the host services it calls act on that
// gauge. Calls nest (a handler that runs inside a click).
template <typename Work> void RunAs(Gauge *gauge, Work work)
{
    Gauge *outer = Host().running;
    Host().running = gauge;
    work();
    Host().running = outer;
}
