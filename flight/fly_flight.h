// The flight of `simhost fly` from EXEC to the end of the route: frames of
// both gauges and the aircraft paced in wall time at the time scale, the
// track and key events recorded, the FMC's sequencing, the end of EXEC and
// the autopilot's disconnection watched, pictures taken in cruise and at
// the end, and one progress line kept up to date. State: one flight's
// record and pictures, owned by the caller.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "simhost/canvas.h"
#include "flight/fly_plan.h"
#include "flight/fly_record.h"

class Gauge;

struct FlightSetup {
    const FlyPlan *plan = nullptr;
    Gauge *fmc = nullptr;
    Gauge *panel = nullptr;
    double scale = 1.0;          // simulated seconds per wall second (wall-clock flights)
    bool simulatedClock = false; // frames on simhost's simulated clock, as fast as they run
    double limitSeconds = 0.0;   // simulated: the flight stops here if the route has not ended
    bool liveProgress = false;   // rewrite one progress line in place (a terminal)
    int terminalColumns = 80;    // the terminal's width, which the live line keeps within
    // Run once in cruise after the gauges' cruise pictures, and once at the
    // end, with the simulated time; either may be empty.
    std::function<void(double time)> cruiseHook, endHook;
    const std::atomic<bool> *stop = nullptr; // set: the flight ends at the next frame (an interrupt)
};

struct FlightPictures {
    bool cruise = false, end = false;
    Canvas fmcCruise, panelCruise, fmcEnd, panelEnd;
};

// Picture scales of the two gauges.
constexpr int FmcPictureScale = 3;
constexpr int PanelPictureScale = 2;

// One host frame: the aircraft (its queued key events, then `seconds` of
// flight), then every loaded gauge. The events applied are logged at
// `time` when a record is given.
void RunHostFrame(double seconds, double time, FlightRecord *record);

// Presses EXEC and PROG, then flies until EXEC has ended and the autopilot
// has disconnected, or until the time limit.
void FlyRoute(const FlightSetup &setup, FlightRecord *record, FlightPictures *pictures);
