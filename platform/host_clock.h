// The clock a host may lend the gauges' threads: a table of plain functions
// that the host program exports by the name "GaugeHostClock" (a function
// returning the table, or null while the host keeps the real clock). The
// platform backends look that name up in the host process; the simulator
// exports no such name, so there the gauges use the system's clock and
// threads. simhost fills the table when a script or `simhost fly` asks for
// its simulated clock, before any gauge is loaded.
//
// Under a host clock every gauge thread is started by the host and runs only
// while the host lets it: one thread at a time, the others asleep until a
// deadline, waiting on an event, or ended. Times are milliseconds of the
// host's clock.
#pragma once

#include <cstdint>

struct PlatformHostClock {
    uint32_t size; // sizeof(PlatformHostClock) as the host built it
    // The host clock's time.
    double (*now)(void);
    // The calling thread pauses until the clock reaches `deadline`; threads
    // due at the same instant run in the order they became due.
    void (*sleepUntil)(double deadline);
    // Starts `routine(argument)` on a thread of the host's; 0 when refused.
    // The new thread runs once the calling thread next pauses.
    intptr_t (*startThread)(int (*routine)(void *), void *argument);
    // Waits until the thread has ended, then releases it.
    void (*joinThread)(intptr_t thread);
    // A wake-up signal (see PlatformEvent): 0 when refused.
    intptr_t (*createEvent)(void);
    void (*destroyEvent)(intptr_t event);
    void (*raiseEvent)(intptr_t event);
    // 1 when the event was raised (the raise taken), 0 when the clock reached
    // `deadline` first; a negative deadline waits without end.
    int (*waitEvent)(intptr_t event, double deadline);
};

// The name under which the host exports `const PlatformHostClock *(void)`.
#define PLATFORM_HOST_CLOCK_EXPORT "GaugeHostClock"
typedef const PlatformHostClock *(*PlatformHostClockLookup)(void);
