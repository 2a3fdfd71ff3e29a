// The navigation display in `simhost fly`: its library loaded beside the FMC
// and the panel, and the pilot's use of the panel's display selectors during
// the flight (clicks on the panel's mode and range controls, each logged
// with the settings block's texts after it), with the display's pictures in
// cruise and at the end. State: one FlyDisplay per flight, owned by the
// caller.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "simhost/canvas.h"
#include "flight/fly_record.h"

class Gauge;

struct FlyDisplay {
    Gauge *display = nullptr; // null: no display on this panel
    Gauge *panel = nullptr;
    // nd-arc-40.png, nd-rose-80.png, nd-plan.png in cruise; nd-end.png.
    std::vector<std::pair<std::string, Canvas>> pictures;
};

// Loads NavDisplay from `path` (found where the other gauges are, with
// FindGaugeLibrary) onto the host's panel beside `panel`. Without a path it
// says so on standard error, and the flight goes on without the display.
// False only when a library is found but does not load.
bool LoadFlyDisplay(FlyDisplay *d, Gauge *panel, const std::string &path);

// Before departure: ARC with the route (MAP) at 40 NM, by clicks on the
// panel, `frame` run after each.
void SetDisplayForDeparture(FlyDisplay &d, const std::function<void()> &frame, FlightRecord *record);
// In cruise, at simulated `time`: the ARC picture at 40 NM, then ROSE at
// 80 NM, then PLAN, each after the panel's clicks, and back to ARC at 40 NM.
void TakeCruiseDisplayPictures(FlyDisplay &d, double time, const std::function<void()> &frame,
                               FlightRecord *record);
// At the end of the flight.
void TakeEndDisplayPicture(FlyDisplay &d);
