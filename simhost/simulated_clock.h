// simhost's simulated clock: when a script (`clock simulated`) or `simhost
// fly --time simulated` asks for it, the gauges' threads sleep, wait and are
// started on this clock instead of the wall clock, so that a run is a pure
// function of its inputs. The gauge libraries find it through the
// "GaugeHostClock" export of the simhost program (platform/host_clock.h).
//
// One thread runs at a time: the panel thread (the one that switched the
// clock on, which runs the script or the flight) or one gauge thread. The
// others are asleep until a deadline, waiting on an event or to join a
// thread, or ended. The clock moves only when the running thread pauses and
// nothing is due before the next deadline; threads due at the same instant
// run in the order they became due. State: the clock, its threads and
// events, behind one lock.
#pragma once

// True once the clock is on (it stays on for the rest of the run).
bool SimulatedClockOn();

// Switches the clock on at time 0, with the calling thread as its panel
// thread. False, with the reason, when this program does not export the
// clock to the libraries it loads.
bool StartSimulatedClock(const char **why);

// The clock's time in milliseconds.
double SimulatedClockNow();

// The panel thread lets the clock run to `ms` (at least its time now):
// every gauge thread due before then runs first, in order.
void AdvanceSimulatedClock(double ms);
