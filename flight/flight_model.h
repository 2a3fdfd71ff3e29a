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
//                    minimum flying speed once airborne and never past the
//                    aircraft's limits; without it the speed is held.
// With the autopilot off (after the take-off climb) the aircraft is flown
// by hand as a pilot holds it: wings level on its heading, level at its
// altitude, at its speed (the autothrottle still flies the selected one).
// On the ground the autothrottle gives take-off thrust; the aircraft rolls
// along its heading and lifts off at 150 kt.
//
// Speeds are the simulator's: the airspeed (0x3D) and the speed window
// (0x74) are indicated airspeed. The true airspeed and Mach number follow
// from it and the pressure altitude by the standard atmosphere (the
// altitude is taken as pressure altitude); the aircraft moves over the
// ground at its true airspeed along its heading plus the wind (0x157 from
// 0x158, read at every step, so a script's `var` or `wind` takes effect),
// which gives the ground speed and the ground track. The limits are an
// A320's: 350 kt indicated and Mach 0.82. A selection past them flies the
// limit, and the time spent asking for more (or flying faster, when a
// script sets the speed past them) is counted as an overspeed.
//
// Movement follows the great circle of the ground track, so a flight over
// a pole passes it and goes on, its heading turned by half a turn.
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
constexpr uint32_t ClockHours = 0x03, ClockMinutes = 0x04, ClockSeconds = 0x05, CourseSelected = 0x2D,
                   OnGround = 0x3C, Airspeed = 0x3D, StallWarning = 0x43, Latitude = 0x47,
                   Longitude = 0x48, Altitude = 0x49, HeadingApFrame = 0x51, Heading = 0x56,
                   ApMaster = 0x67, LevelMode = 0x68, NavMode = 0x69, HeadingMode = 0x6A,
                   SelectedHeading = 0x6B, AltitudeHold = 0x6C, SelectedAltitude = 0x6D,
                   ApproachMode = 0x6F, LocalizerMode = 0x70, BackCourseMode = 0x71,
                   YawDamper = 0x72, SpeedHold = 0x73, SelectedSpeed = 0x74, MachHold = 0x75,
                   SelectedMach = 0x76, SelectedVs = 0x78, Autothrottle = 0x7B,
                   WindSpeed = 0x157, WindDirection = 0x158, Units = 0x14F;
// NAV1 (VOR1_NEEDLE, VOR1_TF_FLAG): the aircraft carries no station of its
// own; both read 0 (no signal) unless a script sets them.
constexpr uint32_t Nav1Needle = 0x29, Nav1ToFrom = 0x2B;
}

// What a navigation display reads beyond the tokens above (position,
// heading, airspeed, wind, clock with its seconds): the air data the model
// works out, served under these tokens of the simulator's variable table.
// One table, so that the model, scripts and tests name them alike.
namespace display_token {
constexpr uint32_t TrueAirspeed = 0x3E; // knots
constexpr uint32_t Mach = 0x40;
constexpr uint32_t GroundSpeed = 0x15C; // knots
constexpr uint32_t GroundTrack = 0x15D; // degrees true
}

// Degrees per simulator unit of latitude and longitude.
constexpr double LatitudeUnit = 8.998425275576774e-6;
constexpr double LongitudeUnit = 1.2789770768341244e-12;

// Speeds of the take-off.
constexpr double RotateSpeed = 150.0;      // knots: lift-off
constexpr double MinimumFlyingSpeed = 160.0; // knots: the autothrottle's floor in flight

// The A320's limits: the largest indicated airspeed and Mach number.
constexpr double MaxOperatingSpeed = 350.0; // knots indicated
constexpr double MaxOperatingMach = 0.82;

// The largest indicated airspeed the aircraft may fly at an altitude
// (feet): 350 kt, or Mach 0.82 where that is less (above about 24,000 ft).
double SpeedLimitAt(double altitudeFt);

// How far past its limits the aircraft is, or asks to be.
struct Overspeed {
    bool now = false;          // this step: asked for (or flying) more than the limit
    double nowKt = 0.0, nowMach = 0.0; // this step's excess, and the Mach number asked for
    double seconds = 0.0;      // simulated seconds in overspeed since the model was placed
    double largestKt = 0.0;    // the largest excess over the limit, knots indicated
    double largestMach = 0.0;  // the Mach number asked for (or flown) then
    double largestAtFt = 0.0;  // the altitude then
    double limitKt = 0.0;      // the limit then
};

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
    double indicatedAirspeed() const { return var(token::Airspeed); } // knots
    double trueAirspeed() const { return trueAirspeed_; } // knots
    double mach() const { return mach_; }
    double groundSpeed() const { return groundSpeed_; }   // knots
    double groundTrack() const { return groundTrack_; }   // degrees true, [0, 360)
    const Overspeed &overspeed() const { return overspeed_; }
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
    void publishAirData();
    void noteOverspeed(double seconds, double wantedKt);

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
    double trueAirspeed_ = 0.0, mach_ = 0.0; // from the indicated airspeed and altitude
    double groundSpeed_ = 0.0, groundTrack_ = 0.0;
    double wantedKt_ = 0.0;                 // the autothrottle's target before the limit
    Overspeed overspeed_;
};

// A short name of what a key event does, for the event log; null for an
// event the gauges never send.
const char *KeyEventName(uint32_t event);

} // namespace simhost
