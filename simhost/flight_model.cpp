// The simulated aircraft: take-off roll and lift-off, then the autopilot
// flying the selected heading, altitude, vertical speed and speed at an
// airliner's rates. State lives in the simulator variables (through the
// accessors) plus the position in full precision and the clock.
#include "simhost/flight_model.h"

#include <algorithm>
#include <cmath>

namespace simhost {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double MetresPerFoot = 0.3048;
constexpr double MaxTurnRate = 2.5;       // degrees per second (about 25 degrees of bank)
constexpr double RollAcceleration = 4.0;  // knots per second on the take-off roll
constexpr double Acceleration = 1.5;      // knots per second in flight
constexpr double Deceleration = 1.2;
constexpr double RotateSpeed = 150.0;     // knots
constexpr double InitialClimb = 2500.0;   // feet per minute right after lift-off
constexpr double DefaultVerticalSpeed = 1800.0; // when the selection is zero
constexpr double VerticalAcceleration = 600.0;  // feet per minute per second

double wrap360(double d)
{
    d = std::fmod(d, 360.0);
    return d < 0.0 ? d + 360.0 : d;
}

double wrap180(double d)
{
    d = wrap360(d);
    return d > 180.0 ? d - 360.0 : d;
}

double approach(double value, double target, double step)
{
    if (value < target)
        return std::min(value + step, target);
    return std::max(value - step, target);
}

} // namespace

FlightModel::FlightModel(VariableAccess vars) : vars_(std::move(vars)) {}

double FlightModel::feetPerDisplayUnit() const
{
    return var(token::Units) >= 2.0 ? 1.0 / MetresPerFoot : 1.0;
}

double FlightModel::altitudeFeet() const { return var(token::Altitude) / MetresPerFoot; }

void FlightModel::publishPosition()
{
    setVar(token::Latitude, lat_ / LatitudeUnit);
    // Longitude is served in [0, 360) degrees, as the simulator does.
    setVar(token::Longitude, wrap360(lon_) / LongitudeUnit);
}

void FlightModel::placeOnGround(double latDeg, double lonDeg, double elevationFt, double headingDeg)
{
    lat_ = latDeg;
    lon_ = lonDeg;
    elevationFt_ = elevationFt;
    airborne_ = false;
    verticalSpeed_ = 0.0;
    publishPosition();
    setVar(token::Altitude, elevationFt * MetresPerFoot);
    setVar(token::Heading, wrap360(headingDeg));
    setVar(token::HeadingApFrame, wrap360(headingDeg));
    setVar(token::SelectedHeading, wrap360(headingDeg));
    setVar(token::Airspeed, 0.0);
    setVar(token::OnGround, 1.0);
    for (uint32_t t : {token::ApMaster, token::Autothrottle, token::HeadingMode, token::AltitudeHold,
                       token::SpeedHold, token::MachHold, token::NavMode, token::ApproachMode,
                       token::BackCourseMode, token::LevelMode, token::LocalizerMode,
                       token::SelectedVs, token::SelectedSpeed, token::WindSpeed,
                       token::WindDirection, token::GuidanceFlag})
        setVar(t, 0.0);
    setVar(token::YawDamper, 1.0);
    setVar(token::SelectedAltitude, std::round(elevationFt / 100.0) * 100.0 / feetPerDisplayUnit());
    setVar(token::SelectedMach, 0.78);
}

void FlightModel::setClock(int hours, int minutes)
{
    clock_ = 0.0;
    clockBase_ = hours * 3600.0 + minutes * 60.0;
    setVar(token::ClockHours, hours);
    setVar(token::ClockMinutes, minutes);
}

bool FlightModel::keyEvent(uint32_t event, uint32_t value)
{
    const double unit = feetPerDisplayUnit();
    switch (event) {
    case 0x10157: setVar(token::SelectedHeading, wrap360(var(token::SelectedHeading) + 1.0)); return true;
    case 0x10158: setVar(token::SelectedHeading, wrap360(var(token::SelectedHeading) - 1.0)); return true;
    case 0x10164: setVar(token::SelectedAltitude, var(token::SelectedAltitude) + 100.0); return true;
    case 0x10165:
        setVar(token::SelectedAltitude, std::max(0.0, var(token::SelectedAltitude) - 100.0));
        return true;
    case 0x10166: setVar(token::SelectedVs, std::min(6000.0, var(token::SelectedVs) + 100.0)); return true;
    case 0x10167: setVar(token::SelectedVs, std::max(-6000.0, var(token::SelectedVs) - 100.0)); return true;
    case 0x10168: setVar(token::SelectedSpeed, std::min(400.0, var(token::SelectedSpeed) + 10.0)); return true;
    case 0x10169: setVar(token::SelectedSpeed, std::max(0.0, var(token::SelectedSpeed) - 10.0)); return true;
    case 0x1017C: setVar(token::SelectedMach, std::min(0.99, var(token::SelectedMach) + 0.01)); return true;
    case 0x1017D: setVar(token::SelectedMach, std::max(0.0, var(token::SelectedMach) - 0.01)); return true;
    case 0x1007F: setVar(token::CourseSelected, wrap360(var(token::CourseSelected) + 1.0)); return true;
    case 0x1007E: setVar(token::CourseSelected, wrap360(var(token::CourseSelected) - 1.0)); return true;
    case 0x1002C: toggle(token::ApMaster); return true;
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
    case 0x1024C: setVar(token::SelectedAltitude, value / unit); return true;
    case 0x101F3: setVar(token::SelectedAltitude, value / MetresPerFoot / unit); return true;
    default: return false;
    }
}

std::string FlightModel::phase() const
{
    if (!airborne_)
        return var(token::Airspeed) > 1.0 ? "take-off roll" : "on ground";
    if (verticalSpeed_ > 300.0)
        return "climb";
    if (verticalSpeed_ < -300.0)
        return "descent";
    return "cruise";
}

void FlightModel::step(double seconds)
{
    if (seconds <= 0.0)
        return;
    clock_ += seconds;
    double day = std::fmod(clockBase_ + clock_, 86400.0);
    setVar(token::ClockHours, std::floor(day / 3600.0));
    setVar(token::ClockMinutes, std::floor(std::fmod(day, 3600.0) / 60.0));
    if (airborne_)
        stepAirborne(seconds);
    else
        stepGround(seconds);

    // Move along the heading. The plans' times take their speeds as ground
    // speeds, and so does the model (no wind, no altitude correction).
    double nm = var(token::Airspeed) * seconds / 3600.0;
    double heading = var(token::Heading) * Pi / 180.0;
    lat_ += nm * std::cos(heading) / 60.0;
    double cosLat = std::max(0.01, std::cos(lat_ * Pi / 180.0));
    lon_ += nm * std::sin(heading) / (60.0 * cosLat);
    lon_ = wrap180(lon_);
    publishPosition();
}

void FlightModel::stepGround(double seconds)
{
    // With the autothrottle engaged the aircraft rolls at take-off thrust
    // along its heading and lifts off at the rotation speed.
    double speed = var(token::Airspeed);
    if (var(token::Autothrottle) != 0.0)
        speed += RollAcceleration * seconds;
    else
        speed = std::max(0.0, speed - 2.0 * seconds);
    setVar(token::Airspeed, speed);
    if (speed >= RotateSpeed) {
        airborne_ = true;
        verticalSpeed_ = InitialClimb;
        setVar(token::OnGround, 0.0);
    }
}

void FlightModel::stepAirborne(double seconds)
{
    double altitude = altitudeFeet();
    bool autopilot = var(token::ApMaster) != 0.0;

    // Lateral: turn toward the selected heading at a standard rate.
    if (autopilot) {
        double frameOffset = var(token::HeadingApFrame) - var(token::Heading);
        double target = var(token::SelectedHeading) - frameOffset;
        double error = wrap180(target - var(token::Heading));
        double turn = std::clamp(error, -MaxTurnRate * seconds, MaxTurnRate * seconds);
        double heading = wrap360(var(token::Heading) + turn);
        setVar(token::Heading, heading);
        setVar(token::HeadingApFrame, wrap360(heading + frameOffset));
    }

    // Vertical: climb or descend toward the selected altitude at the selected
    // vertical speed (a default rate when none is selected), capturing it
    // smoothly; below the first 1500 feet the initial climb continues.
    double wanted = verticalSpeed_;
    if (altitude < elevationFt_ + 1500.0 && verticalSpeed_ > 0.0 && !autopilot) {
        wanted = InitialClimb;
    } else if (autopilot) {
        double target = var(token::SelectedAltitude) * feetPerDisplayUnit();
        double gap = target - altitude;
        double rate = std::fabs(var(token::SelectedVs) * feetPerDisplayUnit());
        if (rate < 100.0)
            rate = DefaultVerticalSpeed;
        if (altitude < elevationFt_ + 1500.0 && gap > 0.0)
            rate = std::max(rate, InitialClimb);
        // Capture: no faster than closing the gap in about ten seconds.
        double capture = std::fabs(gap) * 6.0;
        wanted = std::copysign(std::min(rate, capture), gap);
    } else {
        wanted = 0.0;
    }
    verticalSpeed_ = approach(verticalSpeed_, wanted, VerticalAcceleration * seconds);
    altitude += verticalSpeed_ * seconds / 60.0;
    setVar(token::Altitude, altitude * MetresPerFoot);

    // Speed: the autothrottle flies the selected speed; without it the speed
    // is held.
    double speed = var(token::Airspeed);
    if (var(token::Autothrottle) != 0.0) {
        double target = std::max(var(token::SelectedSpeed), RotateSpeed + 10.0);
        speed = speed < target ? approach(speed, target, Acceleration * seconds)
                               : approach(speed, target, Deceleration * seconds);
    }
    setVar(token::Airspeed, speed);
}

} // namespace simhost
