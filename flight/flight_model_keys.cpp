// The key events the simulated aircraft acts on, and the name of every
// event the two gauges send, for the event log. Knob steps are sized as the
// FMC's guidance counts them: one heading step is 1 degree, one altitude
// step 100 display units (feet, or metres with the metric units setting),
// one vertical-speed step 100 display units per minute, one speed step
// 10 knots. No state of its own: the events change the simulator variables
// and the model's thrust and speed-brake settings.
#include "flight/flight_model.h"

#include <algorithm>
#include <cmath>

namespace simhost {

namespace {

constexpr double MetresPerFoot = 0.3048;
constexpr double MaxAltitudeFt = 49000.0;
constexpr double MaxVsFpm = 6000.0;
constexpr double MaxSelectedSpeed = 500.0;
constexpr double SpeedBrakeFull = 16383.0; // the speed-brake event's full-extension value

double wrap360(double d)
{
    d = std::fmod(d, 360.0);
    return d < 0.0 ? d + 360.0 : d;
}

struct EventName {
    uint32_t event;
    const char *name;
};

// Every event the gauges send. The departure, climb-thrust, speed-mode and
// speed-brake events are the FMC's; the rest are the guidance panel's
// controls (and the FMC's knob steps, which are the same events).
const EventName Names[] = {
    {0x1002C, "autopilot master toggle"},
    {0x10144, "autothrottle toggle"},
    {0x10157, "heading knob up"},
    {0x10158, "heading knob down"},
    {0x10164, "altitude knob up"},
    {0x10165, "altitude knob down"},
    {0x10166, "V/S knob up"},
    {0x10167, "V/S knob down"},
    {0x10168, "speed knob up"},
    {0x10169, "speed knob down"},
    {0x1017C, "Mach knob up"},
    {0x1017D, "Mach knob down"},
    {0x1007F, "course knob up"},
    {0x1007E, "course knob down"},
    {0x10106, "heading mode toggle"},
    {0x10107, "altitude hold toggle"},
    {0x10163, "speed hold"},
    {0x1017B, "Mach hold"},
    {0x100C1, "NAV mode toggle"},
    {0x100C0, "back course toggle"},
    {0x10101, "yaw damper toggle"},
    {0x100BF, "level mode toggle"},
    {0x100BC, "approach mode toggle"},
    {0x100BB, "localizer mode toggle"},
    {0x1024C, "set selected altitude, feet"},
    {0x101F3, "set selected altitude, metres"},
    {0x10110, "altitude hold on"},
    {0x1010F, "heading mode on"},
    {0x10241, "speed hold off, climb thrust"},
    {0x101AB, "engine 1 thrust to climb"},
    {0x101B0, "engine 2 thrust to climb"},
    {0x101B5, "engine 3 thrust to climb"},
    {0x101BA, "engine 4 thrust to climb"},
    {0x10240, "speed hold on"},
    {0x100FA, "speed brake set"},
    {0x1003D, "thrust increase"},
};

} // namespace

const char *KeyEventName(uint32_t event)
{
    for (const EventName &e : Names)
        if (e.event == event)
            return e.name;
    return nullptr;
}

bool FlightModel::keyEvent(uint32_t event, uint32_t value)
{
    const double unit = feetPerDisplayUnit();
    auto stepVar = [this](uint32_t t, double by, double low, double high) {
        setVar(t, std::clamp(var(t) + by, low, high));
    };
    switch (event) {
    case 0x10157: setVar(token::SelectedHeading, wrap360(var(token::SelectedHeading) + 1.0)); return true;
    case 0x10158: setVar(token::SelectedHeading, wrap360(var(token::SelectedHeading) - 1.0)); return true;
    case 0x10164: stepVar(token::SelectedAltitude, 100.0, 0.0, MaxAltitudeFt / unit); return true;
    case 0x10165: stepVar(token::SelectedAltitude, -100.0, 0.0, MaxAltitudeFt / unit); return true;
    case 0x10166: stepVar(token::SelectedVs, 100.0, -MaxVsFpm / unit, MaxVsFpm / unit); return true;
    case 0x10167: stepVar(token::SelectedVs, -100.0, -MaxVsFpm / unit, MaxVsFpm / unit); return true;
    case 0x10168: stepVar(token::SelectedSpeed, 10.0, 0.0, MaxSelectedSpeed); return true;
    case 0x10169: stepVar(token::SelectedSpeed, -10.0, 0.0, MaxSelectedSpeed); return true;
    case 0x1017C: stepVar(token::SelectedMach, 0.01, 0.0, 0.99); return true;
    case 0x1017D: stepVar(token::SelectedMach, -0.01, 0.0, 0.99); return true;
    case 0x1007F: setVar(token::CourseSelected, wrap360(var(token::CourseSelected) + 1.0)); return true;
    case 0x1007E: setVar(token::CourseSelected, wrap360(var(token::CourseSelected) - 1.0)); return true;
    // The autopilot engages in heading mode unless a lateral mode is on;
    // turned off in flight, the pilot has the aircraft (no take-off climb).
    case 0x1002C:
        toggle(token::ApMaster);
        if (!on(token::ApMaster) && !on(token::OnGround))
            takeoffClimb_ = false;
        if (on(token::ApMaster) && !on(token::HeadingMode) && !on(token::NavMode) &&
            !on(token::ApproachMode) && !on(token::LocalizerMode) && !on(token::BackCourseMode))
            setVar(token::HeadingMode, 1.0);
        return true;
    case 0x10144: toggle(token::Autothrottle); return true;
    case 0x10106: toggle(token::HeadingMode); return true;
    case 0x10107: toggle(token::AltitudeHold); return true;
    case 0x10163:
        setVar(token::SpeedHold, 1.0);
        setVar(token::MachHold, 0.0);
        return true;
    case 0x1017B:
        setVar(token::MachHold, 1.0);
        setVar(token::SpeedHold, 0.0);
        return true;
    case 0x100C1: toggle(token::NavMode); return true;
    case 0x100C0: toggle(token::BackCourseMode); return true;
    case 0x10101: toggle(token::YawDamper); return true;
    case 0x100BF: toggle(token::LevelMode); return true;
    case 0x100BC: toggle(token::ApproachMode); return true;
    case 0x100BB: toggle(token::LocalizerMode); return true;
    // The level-off pushes: the value is the new selection in feet or metres.
    case 0x1024C: setVar(token::SelectedAltitude, value / unit); return true;
    case 0x101F3: setVar(token::SelectedAltitude, value / MetresPerFoot / unit); return true;
    // The departure transition: the autopilot starts to fly the selected
    // altitude and heading.
    case 0x10110: setVar(token::AltitudeHold, 1.0); return true;
    case 0x1010F: setVar(token::HeadingMode, 1.0); return true;
    // Climb thrust: the autothrottle leaves speed mode and the thrust levers
    // of the two engines go to climb. An A320 has no engines 3 and 4.
    case 0x10241:
        setVar(token::SpeedHold, 0.0);
        climbThrust_ = true;
        return true;
    case 0x101AB:
    case 0x101B0: climbThrust_ = true; return true;
    case 0x10240:
        setVar(token::SpeedHold, 1.0);
        climbThrust_ = false;
        return true;
    case 0x100FA: speedBrake_ = std::clamp(value / SpeedBrakeFull, 0.0, 1.0); return true;
    default: return false;
    }
}

} // namespace simhost
