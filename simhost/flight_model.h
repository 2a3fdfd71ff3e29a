// The simulated aircraft behind `model on` and `simhost fly`: an A320-like
// airliner that serves every variable the two gauges read and reacts to the
// key events they send. It reads and writes the simulator variables through
// accessors, so a script's `var` and the model work on the same values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace simhost {

struct VariableAccess {
    std::function<double(uint32_t)> get;
    std::function<void(uint32_t, double)> set;
};

// Simulator variable tokens the model serves.
namespace token {
constexpr uint32_t ClockHours = 0x03, ClockMinutes = 0x04, CourseSelected = 0x2D,
                   OnGround = 0x3C, Airspeed = 0x3D, GuidanceFlag = 0x43, Latitude = 0x47,
                   Longitude = 0x48, Altitude = 0x49, HeadingApFrame = 0x51, Heading = 0x56,
                   ApMaster = 0x67, LevelMode = 0x68, NavMode = 0x69, HeadingMode = 0x6A,
                   SelectedHeading = 0x6B, AltitudeHold = 0x6C, SelectedAltitude = 0x6D,
                   ApproachMode = 0x6F, BackCourseMode = 0x71, YawDamper = 0x72,
                   SpeedHold = 0x73, SelectedSpeed = 0x74, MachHold = 0x75, SelectedMach = 0x76,
                   SelectedVs = 0x78, Autothrottle = 0x7B, WindSpeed = 0x157,
                   WindDirection = 0x158, LocalizerMode = 0x70, Units = 0x14F;
}

// Degrees per simulator unit of latitude and longitude.
constexpr double LatitudeUnit = 8.998425275576774e-6;
constexpr double LongitudeUnit = 1.2789770768341244e-12;

class FlightModel {
public:
    explicit FlightModel(VariableAccess vars);

    // Puts the aircraft on the ground at a position, facing a true heading,
    // with the autopilot off and its selections at their defaults.
    void placeOnGround(double latDeg, double lonDeg, double elevationFt, double headingDeg);
    // Sets the simulated clock.
    void setClock(int hours, int minutes);

    // Applies one key event. Returns false for an event the model does not
    // act on (the caller logs it as such).
    bool keyEvent(uint32_t event, uint32_t value);

    // Advances the aircraft by `seconds` of simulated time.
    void step(double seconds);

    double latitude() const { return lat_; }
    double longitude() const { return lon_; }
    double altitudeFeet() const;
    double simulatedSeconds() const { return clock_; }
    std::string phase() const;

private:
    double var(uint32_t t) const { return vars_.get(t); }
    void setVar(uint32_t t, double v) { vars_.set(t, v); }
    void toggle(uint32_t t) { setVar(t, var(t) != 0.0 ? 0.0 : 1.0); }
    double feetPerDisplayUnit() const;
    void publishPosition();
    void stepGround(double seconds);
    void stepAirborne(double seconds);

    VariableAccess vars_;
    double lat_ = 0.0, lon_ = 0.0; // degrees, kept in full precision
    double clock_ = 0.0;           // simulated seconds since the clock was set
    double clockBase_ = 0.0;       // seconds of day at the clock's start
    double verticalSpeed_ = 0.0;   // feet per minute, actual
    double elevationFt_ = 0.0;     // ground elevation at the departure
    bool airborne_ = false;
};

} // namespace simhost
