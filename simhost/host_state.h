// The host's one state: the loaded gauges in load order, the gauge whose
// routine or handler is running now (the host services act on it), the
// simulator's variables, the key event log, the flight model switch and the
// simulated aircraft the program gave the host. Everything but the
// variables and the event log is touched on the panel thread only.
#pragma once

#include <memory>
#include <vector>

#include "simhost/events.h"
#include "simhost/variables.h"

class Gauge;

// The simulated time a script's frame advances the aircraft by: the
// simulator's gauge frame rate is 18 a second.
constexpr double ScriptFrameSeconds = 1.0 / 18.0;

// The simulated aircraft behind `model on|off`, which the program gives the
// host (simhost's command line gives flight/'s): `switchTo` starts or
// freezes it, `frame` applies the queued key events and advances it by a
// frame. The host itself only serves variables; without an aircraft,
// `model` is refused.
struct HostAircraftHooks {
    void (*switchTo)(bool on) = nullptr;
    void (*frame)(double seconds) = nullptr;
};

struct HostState {
    VariableStore variables;
    EventLog events;
    std::vector<std::unique_ptr<Gauge>> gauges;
    Gauge *running = nullptr;
    bool modelOn = false;
    HostAircraftHooks aircraft;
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
