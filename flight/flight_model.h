// The simulated aircraft behind `model on` and `simhost fly`: an A320-like
// airliner that serves every variable the two gauges read and reacts to the
// key events they send. It reads and writes the simulator variables through
// accessors, so a script's `var` and the model work on the same values: a
// variable a script changes is taken as the aircraft's new state at the
// next step. State: the position in full precision, the clock, the actual
// vertical speed and turn rate, and the thrust and speed-brake settings
// that no variable shows.
//
// What the autopilot flies (the autopilot master must be engaged; it
// engages in heading mode unless another lateral mode is on):
//   heading mode     turns toward the selected heading, up to 2.5 deg/s,
//                    from 400 ft above the ground; without it, or lower,
//                    the wings stay level;
//   altitude hold    climbs or descends toward the selected altitude at the
//                    selected vertical speed (a selection under 500 fpm, or
//                    one pointing away from the selected altitude, gives the
//                    default 1800 fpm) and captures it smoothly; without it
//                    the vertical speed is held (after lift-off: the take-off
//                    climb);
//   autothrottle     accelerates or decelerates toward the selected speed
//                    (or the selected Mach in Mach hold), never below the
//                    minimum flying speed once airborne; without it the
//                    speed is held.
// With the autopilot off (after the take-off climb) the aircraft is flown
// by hand as a pilot holds it: wings level on its heading, level at its
// altitude, at its speed (the autothrottle still flies the selected one).
// On the ground the autothrottle gives take-off thrust; the aircraft rolls
// along its heading and lifts off at 150 kt. Speeds are flown as ground
// speeds (no wind).
#pragma once

#include <cstdint>
#include <functional>

namespace simhost {

struct VariableAccess {
    std::function<double(uint32_t)> get;
    std::function<void(uint32_t, double)> set;
};

// Simulator variable tokens the model serves.
namespace token {
constexpr uint32_t ClockHours = 0x03, ClockMinutes = 0x04, CourseSelected = 0x2D,
                   OnGround = 0x3C, Airspeed = 0x3D, StallWarning = 0x43, Latitude = 0x47,
                   Longitude = 0x48, Altitude = 0x49, HeadingApFrame = 0x51, Heading = 0x56,
                   ApMaster = 0x67, LevelMode = 0x68, NavMode = 0x69, HeadingMode = 0x6A,
                   SelectedHeading = 0x6B, AltitudeHold = 0x6C, SelectedAltitude = 0x6D,
                   ApproachMode = 0x6F, LocalizerMode = 0x70, BackCourseMode = 0x71,
                   YawDamper = 0x72, SpeedHold = 0x73, SelectedSpeed = 0x74, MachHold = 0x75,
                   SelectedMach = 0x76, SelectedVs = 0x78, Autothrottle = 0x7B,
                   WindSpeed = 0x157, WindDirection = 0x158, Units = 0x14F;
}

// Degrees per simulator unit of latitude and longitude.
constexpr double LatitudeUnit = 8.998425275576774e-6;
constexpr double LongitudeUnit = 1.2789770768341244e-12;

// Speeds of the take-off.
constexpr double RotateSpeed = 150.0;      // knots: lift-off
constexpr double MinimumFlyingSpeed = 160.0; // knots: the autothrottle's floor in flight

class FlightModel {
public:
    explicit FlightModel(VariableAccess vars);

    // Puts the aircraft at rest on the ground at a position (degrees) and
    // elevation (feet), facing a heading, with the autopilot, autothrottle
    // and every mode off and the selections at their defaults: the heading
    // selected on the aircraft's, the altitude on the elevation (to the
    // hundred), vertical speed and speed 0, Mach 0.78.
    void placeOnGround(double latDeg, double lonDeg, double elevationFt, double headingDeg);
    // The elevation (feet) of the field the flight ends at. There is no
    // terrain: once airborne the aircraft may descend to the lower of this
    // and the departure's elevation, so that a flight from a high field
    // ends at a low one's. Without it the departure's elevation is the
    // floor throughout.
    void setArrivalElevation(double elevationFt);
    // Sets the simulated clock.
    void setClock(int hours, int minutes);

    // Applies one key event. Returns false for an event the model does not
    // act on (the caller logs it as such); the model is then unchanged.
    bool keyEvent(uint32_t event, uint32_t value);

    // Advances the aircraft by `seconds` of simulated time (in steps of at
    // most a tenth of a second, so a long frame flies the same path).
    void step(double seconds);

    double latitude() const { return lat_; }
    double longitude() const { return lon_; } // [-180, 180)
    double altitudeFeet() const;
    double verticalSpeed() const { return verticalSpeed_; } // feet per minute
    double simulatedSeconds() const { return clock_; }
    // "on ground", "take-off roll", "take-off", "climb", "cruise" or "descent".
    const char *phase() const;

private:
    double var(uint32_t t) const { return vars_.get(t); }
    void setVar(uint32_t t, double v) { vars_.set(t, v); }
    bool on(uint32_t t) const { return var(t) != 0.0; }
    void toggle(uint32_t t) { setVar(t, on(t) ? 0.0 : 1.0); }
    double feetPerDisplayUnit() const;
    void adoptScriptChanges();
    void publishPosition();
    void publishClock();
    void substep(double seconds);
    void stepGround(double seconds);
    void stepLateral(double seconds);
    void stepVertical(double seconds);
    void stepSpeed(double seconds);
    void move(double seconds);

    VariableAccess vars_;
    double lat_ = 0.0, lon_ = 0.0;          // degrees, kept in full precision
    double publishedLat_ = 0.0, publishedLon_ = 0.0; // the values last served
    double clock_ = 0.0;                    // simulated seconds since the clock was set
    double clockBase_ = 0.0;                // seconds of day at the clock's start
    double publishedHours_ = 0.0, publishedMinutes_ = 0.0;
    double verticalSpeed_ = 0.0;            // feet per minute, actual
    double turnRate_ = 0.0;                 // degrees per second, actual
    double groundFt_ = 0.0;                 // ground elevation: the aircraft never sinks below it
    double arrivalFt_ = 0.0;                // the arrival field's elevation, when known
    bool arrivalKnown_ = false;
    bool takeoffClimb_ = false;             // lifted off, altitude hold not yet engaged
    bool climbThrust_ = false;              // thrust levers at climb: the aircraft accelerates faster
    double speedBrake_ = 0.0;               // 0 retracted to 1 fully extended
    bool started_ = false;                  // position and clock taken from the variables
};

// A short name of what a key event does, for the event log; null for an
// event the gauges never send.
const char *KeyEventName(uint32_t event);

} // namespace simhost
