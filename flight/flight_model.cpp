// The simulated aircraft's flight: take-off roll and lift-off, then the
// autopilot flying the selected heading, altitude, vertical speed and speed
// at an airliner's rates, and the aircraft moving along its heading. State:
// what flight_model.h lists; everything else lives in the simulator
// variables (through the accessors). The key events are in
// flight_model_keys.cpp.
#include "flight/flight_model.h"

#include <algorithm>
#include <cmath>

#include "navmath/atmosphere.h"

namespace simhost {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double MetresPerFoot = 0.3048;
constexpr double LongestStep = 0.1;          // seconds of one integration step

constexpr double MaxTurnRate = 2.5;          // degrees per second (about 25 degrees of bank)
constexpr double TurnGain = 0.5;             // turn rate per degree of heading error, per second
constexpr double RollAcceleration = 2.0;     // change of turn rate, degrees per second squared
constexpr double HeadingSnap = 0.05;         // degrees: close enough to take the selection exactly
constexpr double SteeringHeight = 400.0;     // feet above the ground: the autopilot steers from here up

constexpr double TakeoffAcceleration = 4.0;  // knots per second on the take-off roll
constexpr double Braking = 3.0;              // knots per second on the ground without thrust
constexpr double Acceleration = 1.5;         // knots per second in flight
constexpr double ClimbThrustAcceleration = 2.5;
constexpr double Deceleration = 1.2;
constexpr double SpeedBrakeDeceleration = 1.8; // more, with the speed brakes fully out
constexpr double StallWarningSpeed = 140.0;  // knots

constexpr double InitialClimb = 2500.0;      // feet per minute after lift-off
constexpr double DefaultVerticalSpeed = 1800.0;
constexpr double MinimumVsSelection = 500.0; // a smaller selection gives the default rate
constexpr double VerticalAcceleration = 600.0; // feet per minute per second
constexpr double CaptureGain = 12.0;         // feet per minute per foot of altitude gap
constexpr double AltitudeSnap = 2.0;         // feet, with at most SnapVerticalSpeed
constexpr double SnapVerticalSpeed = 60.0;

double wrap360(double d)
{
    d = std::fmod(d, 360.0);
    d = d < 0.0 ? d + 360.0 : d;
    return d >= 360.0 ? 0.0 : d; // a tiny negative angle rounds up to 360
}

double wrap180(double d)
{
    d = wrap360(d);
    return d >= 180.0 ? d - 360.0 : d;
}

double approach(double value, double target, double step)
{
    if (value < target)
        return std::min(value + step, target);
    return std::max(value - step, target);
}

constexpr double EarthRadiusNm = 10800.0 / Pi; // a nautical mile is a minute of arc
constexpr double SpeedSnap = 0.05;           // knots past the limit still taken as at it

double radians(double d) { return d * Pi / 180.0; }
double degrees(double r) { return r * 180.0 / Pi; }

} // namespace

double SpeedLimitAt(double altitudeFt)
{
    return std::min(MaxOperatingSpeed, navmath::IndicatedFromMach(MaxOperatingMach, altitudeFt));
}

FlightModel::FlightModel(VariableAccess vars) : vars_(std::move(vars)) {}

double FlightModel::feetPerDisplayUnit() const
{
    return var(token::Units) >= 2.0 ? 1.0 / MetresPerFoot : 1.0;
}

double FlightModel::altitudeFeet() const { return var(token::Altitude) / MetresPerFoot; }

void FlightModel::publishPosition()
{
    publishedLat_ = lat_ / LatitudeUnit;
    // Longitude is served in [0, 360) degrees, as the simulator does.
    publishedLon_ = wrap360(lon_) / LongitudeUnit;
    setVar(token::Latitude, publishedLat_);
    setVar(token::Longitude, publishedLon_);
}

void FlightModel::publishClock()
{
    // A microsecond over, so that a time summed from fractions of a second
    // that lands on a minute shows that minute.
    double day = std::fmod(clockBase_ + clock_ + 1e-6, 86400.0);
    publishedHours_ = std::floor(day / 3600.0);
    publishedMinutes_ = std::floor(std::fmod(day, 3600.0) / 60.0);
    setVar(token::ClockHours, publishedHours_);
    setVar(token::ClockMinutes, publishedMinutes_);
    setVar(token::ClockSeconds, std::floor(std::fmod(day, 60.0)));
}

// The first step takes the position and clock from the variables; later a
// variable that differs from what the model served was set by a script,
// and becomes the aircraft's.
void FlightModel::adoptScriptChanges()
{
    double latUnits = var(token::Latitude), lonUnits = var(token::Longitude);
    if (!started_ || latUnits != publishedLat_)
        lat_ = latUnits * LatitudeUnit;
    if (!started_ || lonUnits != publishedLon_)
        lon_ = wrap180(lonUnits * LongitudeUnit);
    double hours = var(token::ClockHours), minutes = var(token::ClockMinutes);
    if (!started_ || hours != publishedHours_ || minutes != publishedMinutes_)
        clockBase_ = hours * 3600.0 + minutes * 60.0 - clock_;
    started_ = true;
}

void FlightModel::setArrivalElevation(double elevationFt)
{
    arrivalFt_ = elevationFt;
    arrivalKnown_ = true;
}

void FlightModel::placeOnGround(double latDeg, double lonDeg, double elevationFt, double headingDeg)
{
    lat_ = latDeg;
    lon_ = wrap180(lonDeg);
    groundFt_ = elevationFt;
    takeoffClimb_ = climbThrust_ = false;
    verticalSpeed_ = turnRate_ = speedBrake_ = 0.0;
    overspeed_ = Overspeed();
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
                       token::WindDirection, token::StallWarning, token::Nav1Needle, token::Nav1ToFrom})
        setVar(t, 0.0);
    setVar(token::YawDamper, 1.0);
    setVar(token::SelectedAltitude, std::round(elevationFt / 100.0) * 100.0 / feetPerDisplayUnit());
    setVar(token::SelectedMach, 0.78);
    publishAirData();
    if (!started_) {
        double hours = var(token::ClockHours), minutes = var(token::ClockMinutes);
        clockBase_ = hours * 3600.0 + minutes * 60.0 - clock_;
        publishClock();
    }
    started_ = true;
}

void FlightModel::setClock(int hours, int minutes)
{
    clockBase_ = hours * 3600.0 + minutes * 60.0 - clock_;
    publishClock();
}

const char *FlightModel::phase() const
{
    if (on(token::OnGround))
        return var(token::Airspeed) > 1.0 ? "take-off roll" : "on ground";
    if (takeoffClimb_)
        return "take-off";
    if (verticalSpeed_ > 300.0)
        return "climb";
    if (verticalSpeed_ < -300.0)
        return "descent";
    return "cruise";
}

void FlightModel::step(double seconds)
{
    if (!(seconds > 0.0))
        return;
    adoptScriptChanges();
    clock_ += seconds;
    int count = (int)std::ceil(seconds / LongestStep);
    for (int i = 0; i < count; ++i)
        substep(seconds / count);
    publishPosition();
    publishClock();
}

void FlightModel::substep(double seconds)
{
    if (on(token::OnGround)) {
        stepGround(seconds);
    } else {
        stepLateral(seconds);
        stepVertical(seconds);
        stepSpeed(seconds);
    }
    publishAirData();
    move(seconds);
    bool lowSpeed = !on(token::OnGround) && var(token::Airspeed) < StallWarningSpeed;
    setVar(token::StallWarning, lowSpeed ? 1.0 : 0.0);
}

// With the autothrottle engaged the aircraft rolls at take-off thrust along
// its heading and lifts off at the rotation speed; without it, it brakes.
void FlightModel::stepGround(double seconds)
{
    groundFt_ = altitudeFeet();
    turnRate_ = verticalSpeed_ = 0.0;
    double speed = var(token::Airspeed);
    if (on(token::Autothrottle))
        speed += TakeoffAcceleration * seconds;
    else
        speed = std::max(0.0, speed - Braking * seconds);
    setVar(token::Airspeed, speed);
    if (speed >= RotateSpeed) {
        setVar(token::OnGround, 0.0);
        takeoffClimb_ = true;
    }
}

// Heading mode turns toward the selected heading (which is in the
// autopilot's frame, 0x51) with a rate that rolls in and out smoothly;
// otherwise the wings are levelled.
void FlightModel::stepLateral(double seconds)
{
    double heading = var(token::Heading);
    double offset = wrap180(var(token::HeadingApFrame) - heading);
    bool steering = on(token::ApMaster) && on(token::HeadingMode) &&
                    altitudeFeet() >= groundFt_ + SteeringHeight;
    double target = var(token::SelectedHeading) - offset;
    double wanted = 0.0;
    if (steering)
        wanted = std::clamp(wrap180(target - heading) * TurnGain, -MaxTurnRate, MaxTurnRate);
    turnRate_ = approach(turnRate_, wanted, RollAcceleration * seconds);
    heading = wrap360(heading + turnRate_ * seconds);
    if (steering && std::fabs(wrap180(target - heading)) < HeadingSnap &&
        std::fabs(turnRate_) < MaxTurnRate * TurnGain * 0.1) {
        heading = wrap360(target);
        turnRate_ = 0.0;
    }
    setVar(token::Heading, heading);
    setVar(token::HeadingApFrame, wrap360(heading + offset));
}

// Altitude hold flies toward the selected altitude and captures it; without
// it the vertical speed is held, which after lift-off is the take-off climb.
// With the autopilot off after that, the pilot levels off.
void FlightModel::stepVertical(double seconds)
{
    double altitude = altitudeFeet();
    double wanted = verticalSpeed_;
    if (on(token::ApMaster) && on(token::AltitudeHold)) {
        takeoffClimb_ = false;
        double target = var(token::SelectedAltitude) * feetPerDisplayUnit();
        double gap = target - altitude;
        if (std::fabs(gap) < AltitudeSnap && std::fabs(verticalSpeed_) < SnapVerticalSpeed) {
            verticalSpeed_ = 0.0;
            setVar(token::Altitude, target * MetresPerFoot);
            return;
        }
        double selected = var(token::SelectedVs) * feetPerDisplayUnit();
        bool toward = selected * gap > 0.0 && std::fabs(selected) >= MinimumVsSelection;
        double rate = toward ? std::fabs(selected) : DefaultVerticalSpeed;
        wanted = std::copysign(std::min(rate, std::fabs(gap) * CaptureGain), gap);
    } else if (takeoffClimb_) {
        wanted = InitialClimb;
    } else if (!on(token::ApMaster) && !on(token::OnGround)) {
        wanted = 0.0; // hand-flown: the pilot levels off and holds the altitude
    }
    verticalSpeed_ = approach(verticalSpeed_, wanted, VerticalAcceleration * seconds);
    altitude += verticalSpeed_ * seconds / 60.0;
    double floor = arrivalKnown_ && !on(token::OnGround) ? std::min(groundFt_, arrivalFt_) : groundFt_;
    if (altitude < floor) {
        altitude = floor;
        verticalSpeed_ = std::max(verticalSpeed_, 0.0);
    }
    setVar(token::Altitude, altitude * MetresPerFoot);
}

// The autothrottle flies the selected speed (or the indicated speed of the
// selected Mach), up to the limit at the present altitude: a speed past
// it (a script's, or a climb at a held speed into the Mach limit) is
// brought back to it. Without the autothrottle the speed is held.
void FlightModel::stepSpeed(double seconds)
{
    double speed = var(token::Airspeed);
    double altitude = altitudeFeet();
    double limit = SpeedLimitAt(altitude);
    double wanted = speed;
    if (on(token::Autothrottle)) {
        double target = on(token::MachHold) ? navmath::IndicatedFromMach(var(token::SelectedMach), altitude)
                                            : var(token::SelectedSpeed);
        target = std::max(target, MinimumFlyingSpeed);
        wanted = target;
        target = std::min(target, limit);
        double rate = speed < target ? (climbThrust_ ? ClimbThrustAcceleration : Acceleration)
                                     : Deceleration + SpeedBrakeDeceleration * speedBrake_;
        speed = approach(speed, target, rate * seconds);
    }
    setVar(token::Airspeed, speed);
    noteOverspeed(seconds, std::max(wanted, speed));
}

// An overspeed lasts while the aircraft asks for, or flies, more than its
// limit; the largest excess is kept with where it happened.
void FlightModel::noteOverspeed(double seconds, double wantedKt)
{
    double altitude = altitudeFeet();
    double limit = SpeedLimitAt(altitude);
    double excess = wantedKt - limit;
    overspeed_.now = excess > SpeedSnap;
    overspeed_.nowKt = overspeed_.nowMach = 0.0;
    if (!overspeed_.now)
        return;
    overspeed_.nowKt = excess;
    overspeed_.nowMach = navmath::MachFromIndicated(wantedKt, altitude);
    overspeed_.seconds += seconds;
    if (excess > overspeed_.largestKt) {
        overspeed_.largestKt = excess;
        overspeed_.largestMach = overspeed_.nowMach;
        overspeed_.largestAtFt = altitude;
        overspeed_.limitKt = limit;
    }
}

// The true airspeed, Mach number, ground speed and ground track of the
// present indicated airspeed, altitude, heading and wind. On the ground
// the aircraft rolls along its heading (the wind only changes its speed
// over the ground, never below 0).
void FlightModel::publishAirData()
{
    double altitude = altitudeFeet();
    double indicated = std::max(var(token::Airspeed), 0.0);
    trueAirspeed_ = navmath::TrueFromIndicated(indicated, altitude);
    mach_ = navmath::MachFromIndicated(indicated, altitude);
    double heading = radians(var(token::Heading));
    // The wind blows from its direction: toward the opposite one.
    double windKt = std::max(var(token::WindSpeed), 0.0);
    double windTo = radians(var(token::WindDirection) + 180.0);
    double north = trueAirspeed_ * std::cos(heading) + windKt * std::cos(windTo);
    double east = trueAirspeed_ * std::sin(heading) + windKt * std::sin(windTo);
    if (on(token::OnGround)) {
        groundSpeed_ = std::max(0.0, north * std::cos(heading) + east * std::sin(heading));
        groundTrack_ = wrap360(var(token::Heading));
    } else {
        groundSpeed_ = std::hypot(north, east);
        groundTrack_ = groundSpeed_ > 0.01 ? wrap360(degrees(std::atan2(east, north))) : wrap360(var(token::Heading));
    }
    setVar(display_token::TrueAirspeed, trueAirspeed_);
    setVar(display_token::Mach, mach_);
    setVar(display_token::GroundSpeed, groundSpeed_);
    setVar(display_token::GroundTrack, groundTrack_);
}

// Along the ground track at the ground speed, on the great circle, worked
// with unit vectors so that the pole is no special place: there the
// longitude the aircraft arrived on is kept, and a step over the pole comes
// out on the far side, its track (and heading) turned by half a turn.
void FlightModel::move(double seconds)
{
    double distance = groundSpeed_ * seconds / 3600.0 / EarthRadiusNm; // radians of arc
    if (!(distance > 0.0))
        return;
    struct Vec {
        double x, y, z;
    };
    auto add = [](Vec a, double ka, Vec b, double kb) {
        return Vec{a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb};
    };
    auto dot = [](Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    // The position and its north and east directions.
    auto frame = [](double lat, double lon, Vec *p, Vec *north, Vec *east) {
        double sLat = std::sin(lat), cLat = std::cos(lat), sLon = std::sin(lon), cLon = std::cos(lon);
        *p = {cLat * cLon, cLat * sLon, sLat};
        *north = {-sLat * cLon, -sLat * sLon, cLat};
        *east = {-sLon, cLon, 0.0};
    };
    Vec p, north, east;
    frame(radians(lat_), radians(lon_), &p, &north, &east);
    double track = radians(groundTrack_);
    Vec along = add(north, std::cos(track), east, std::sin(track));
    Vec q = add(p, std::cos(distance), along, std::sin(distance));
    Vec onward = add(p, -std::sin(distance), along, std::cos(distance));
    double newLat = std::atan2(q.z, std::hypot(q.x, q.y));
    double newLon = std::hypot(q.x, q.y) > 1e-12 ? std::atan2(q.y, q.x) : radians(lon_);
    frame(newLat, newLon, &p, &north, &east);
    double newTrack = degrees(std::atan2(dot(onward, east), dot(onward, north)));
    double turned = wrap180(newTrack - groundTrack_);
    lat_ = degrees(newLat);
    lon_ = wrap180(degrees(newLon));
    // Over a pole the track reverses: the heading turns with it, so that the
    // aircraft flies on rather than back. Elsewhere the heading is held.
    if (std::fabs(turned) > 90.0) {
        setVar(token::Heading, wrap360(var(token::Heading) + turned));
        setVar(token::HeadingApFrame, wrap360(var(token::HeadingApFrame) + turned));
        groundTrack_ = wrap360(groundTrack_ + turned);
    }
}

} // namespace simhost
