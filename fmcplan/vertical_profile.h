// The vertical profile of a plan, built from the way the FMC flies it: the
// guidance selects the TO waypoint's altitude and flies toward it at the
// header's climb or descent rate and speed (indicated airspeeds; the ground
// speed is the true airspeed of the indicated one at each altitude, in calm
// air), and EXEC ends 3 NM from the destination. The climb starts at the
// departure's elevation; the descent is anchored 950 ft above the arrival's
// elevation 3 NM before the destination (a 3 degree path) and goes up from
// there at the descent rate to the cruise altitude. Every waypoint in the
// climb or the descent gets the altitude of that path at its distance, so
// the aircraft flies one continuous climb or descent through them.
#pragma once

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fmcplan {

// The figures of an A320 the profile keeps to.
namespace a320 {
inline constexpr double MaxIndicatedKt = 350, MaxMach = 0.82, CruiseMach = 0.78;
// Below the altitude where Mach 0.78 is 300 kt (about 29,000 ft) the cruise
// is flown at 300 kt, well clear of the 350 kt limit.
inline constexpr double LowCruiseKt = 300;
inline constexpr double Ceiling = 39000;      // feet
inline constexpr double SlowestKt = 180;      // climb and descent speeds below this are not flown
inline constexpr double SlowestRate = 500;    // feet per minute
inline constexpr double FastestClimbRate = 4000, FastestDescentRate = 3500;
// At 250 kt a descent at 1700 ft/min covers about 3 NM per 1000 ft from a
// cruise in the 30,000s (2.5 degrees high up, 3.8 degrees near the ground).
inline constexpr double ClimbSpeed = 250, DescentSpeed = 250, ClimbRate = 2000, DescentRate = 1700;
// The rate the autopilot flies toward the selected altitude while the
// selected vertical speed points away from it or is below 500 ft/min.
inline constexpr double AutopilotDefaultRate = 1800;
inline constexpr double TakeOffRollNm = 0.8;  // from standing to lift-off
} // namespace a320

// Most airspace's speed limit below 10,000 ft.
inline constexpr double SpeedLimitKt = 250, SpeedLimitBelowFt = 10000;
// EXEC ends this far from the destination; the aircraft should then be on
// a 3 degree path, about 950 ft above the field, and anywhere from 700 to
// 1,300 ft is flyable.
inline constexpr double ExecEndNm = 3.0;
inline constexpr double ArrivalHeightFt = 950, LowestArrivalFt = 700, HighestArrivalFt = 1300;
// The longest level flight the descent may hold, in seconds.
inline constexpr double LongestLevelSeconds = 60;

struct ProfileFigures {
    double cruiseAltitude = 0;                                // feet
    double climbSpeed = 0, cruiseSpeed = 0, descentSpeed = 0; // knots indicated
    double climbRate = 0, descentRate = 0;                    // feet per minute
};

// The rate the FMC selects for a header's rate: it steps the vertical speed
// in 100 ft/min steps, as many as the whole feet of the rate (converted to
// metres and back) give, so 1350 is flown as 1300, and a rate the
// conversion leaves a hair short (900, 1800, 3500, 3600) as 100 less.
double FlownRate(double headerRate);
// Ground speed in knots of an indicated airspeed at an altitude, calm air.
double GroundSpeedKt(double indicatedKt, double altitudeFt);
// Minutes to fly `nm` at an indicated airspeed on a leg between two
// altitudes (the ground speed at the middle altitude).
double LegMinutes(double nm, double indicatedKt, double fromFt, double toFt);
// The altitude after climbing or descending from `fromFt` toward `limitFt`
// at a rate (ft/min) and indicated speed over `nm` NM, level once there.
double AltitudeAfter(double fromFt, double limitFt, double nm, double indicatedKt, double rate);
// NM flown climbing or descending between two altitudes at a rate and
// indicated speed.
double DescentNmBetween(double fromFt, double toFt, double indicatedKt, double rate);
// The start of the descent as the FMC flies it from TOD toward a first
// waypoint at `firstFt`: the FMC steps the selected altitude down before
// it steps the vertical speed from the climb's to the descent's, so the
// autopilot descends at its default rate first, at the cruise speed when
// the descent begins within 500 ft of the cruise altitude (`nearCruise`),
// else at the descent speed.
// Returns the altitude at which the plan's rate and speed take over and
// the NM flown until then.
struct DescentStart {
    double altitude = 0, nm = 0;
};
DescentStart StartOfDescent(const ProfileFigures &figures, double firstFt, bool nearCruise);
// Seconds the aircraft holds a descent waypoint's altitude after passing
// it, for the turn there in degrees.
double PauseSeconds(double turn);
// The indicated cruise speed of an A320 at an altitude: Mach 0.78 to the
// 10 knots the FMC's speed steps select, at most 300 kt, never past Mach
// 0.82, and 250 kt below 10,000 ft.
double CruiseSpeedAt(double altitudeFt);

// The climb and the descent with one set of figures.
class VerticalPath {
public:
    // `cruiseSpeedFrom`: NM from the departure after which the climb is
    // flown at the cruise speed (the FMC flies the cruise speed on the leg
    // that ends at TOC).
    VerticalPath() = default;
    VerticalPath(const ProfileFigures &figures, double departureFt, double arrivalFt,
                 double cruiseSpeedFrom = std::numeric_limits<double>::infinity());
    // NM from the departure at which the climb reaches an altitude.
    double ClimbDistance(double altitudeFt) const;
    // The climb's altitude `nm` from the departure, at most the cruise altitude.
    double ClimbAltitude(double nm) const;
    // NM before the destination at which the descent passes an altitude.
    double DescentDistance(double altitudeFt) const;
    // The descent's altitude `nm` before the destination, at most the
    // cruise altitude.
    double DescentAltitude(double nm) const;

private:
    // Altitude steps with the distance reached at each.
    std::vector<double> climbNm_, descentNm_;
    double departureFt_ = 0, arrivalFt_ = 0, cruiseFt_ = 0;
};

// What the profile is built from: the route's cumulative distances and
// elevations, the cruise altitude wanted, and the figures a pilot set.
struct ProfileRequest {
    std::vector<double> distances; // NM from the departure of each point, the first 0
    std::vector<double> turns;     // degrees the route turns at each point (0 at the ends)
    double takeOffTurn = 0;        // degrees from the runway's heading to the first leg
    double departureFt = 0, arrivalFt = 0;
    double cruiseAltitude = 0;
    bool cruiseFromPilot = false;  // an option set it: never lowered without saying it cannot be flown
    std::optional<double> climbSpeed, cruiseSpeed, descentSpeed, climbRate, descentRate;
    // Where a source put its own TOC (NM from the departure).
    std::optional<double> sourceToc;
};

struct ProfilePlacement {
    ProfileFigures figures;
    double toc = 0, tod = 0;         // NM from the departure
    double cruiseSpeedFrom = 0;      // NM: the start of the leg that ends at TOC
    VerticalPath path;
    // The waypoints of the descent (NM from the departure) and the seconds
    // the aircraft holds each one's altitude after passing it, until the
    // FMC has stepped the selection on to the next.
    std::vector<std::pair<double, double>> pauses;
    double descentRate = 0; // ft/min, as flown
    // A waypoint right after TOD less than 2000 ft below the cruise, where
    // the descent proper starts, and its altitude (-1: none).
    double firstWaypoint = -1, firstAltitude = 0;
    std::vector<std::string> warnings;
};

// Places the profile; throws ProfileError with the reason when no profile
// an A320 can fly fits the route with these figures.
ProfilePlacement PlaceProfile(const ProfileRequest &request);
// The planned altitude (not rounded) of a point `nm` from the departure.
double ProfileAltitude(const ProfilePlacement &placement, double totalNm, double nm);

struct ProfileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace fmcplan
