// The vertical profile (see vertical_profile.h). The climb and the descent
// are integrated through the standard atmosphere in 50 ft steps: at each
// altitude the aircraft covers the ground speed of its indicated speed
// there for the time the rate takes over the step.
#include "fmcplan/vertical_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "navmath/atmosphere.h"

namespace fmcplan {

namespace {

constexpr double StepFt = 50;
// TOC keeps this far from every waypoint, and from TOD. TOD keeps only a
// little more than the least leg a plan has (1 NM): moved further, the
// descent would start off its path (the FMC starts it at TOD, or, when the
// next waypoint is nearly at the cruise altitude, only there).
constexpr double ClearOfWaypointsNm = 2.0, TodClearOfWaypointsNm = 1.1;

// A figure with its unit, for the messages.
std::string figure(const char *pattern, double v)
{
    char text[32];
    std::snprintf(text, sizeof text, pattern, v);
    return text;
}
std::string feet(double v) { return figure("%.0f ft", v); }
std::string knots(double v) { return figure("%.0f kt", v); }
std::string miles(double v) { return figure("%.1f NM", v); }
std::string mach(double v) { return figure("Mach %.2f", v); }

// Linear interpolation in a table of distances at altitude steps from `base`.
double distance_at(const std::vector<double> &table, double base, double altitudeFt)
{
    double k = (altitudeFt - base) / StepFt;
    if (table.empty() || k <= 0)
        return table.empty() ? 0 : table.front();
    size_t i = (size_t)k;
    if (i + 1 >= table.size())
        return table.back();
    return table[i] + (table[i + 1] - table[i]) * (k - (double)i);
}

// The altitude at which a table reaches a distance.
double altitude_at(const std::vector<double> &table, double base, double nm)
{
    if (table.empty() || nm <= table.front())
        return base;
    auto it = std::upper_bound(table.begin(), table.end(), nm);
    if (it == table.end())
        return base + StepFt * (double)(table.size() - 1);
    size_t i = (size_t)(it - table.begin()) - 1;
    double span = table[i + 1] - table[i];
    return base + StepFt * ((double)i + (span > 0 ? (nm - table[i]) / span : 0));
}

double floor_to(double v, double step) { return std::floor(v / step + 1e-9) * step; }
double round_to(double v, double step) { return std::floor(v / step + 0.5) * step; }

// The distance nearest `want` that keeps `clearance` NM from every
// waypoint, on one side of it (`side` +1 later, -1 earlier, 0 either);
// nothing when none does within (lo, hi).
std::optional<double> clear_of_waypoints(double want, int side, double clearance, double lo,
                                         double hi, const std::vector<double> &points)
{
    auto clear = [&](double d) {
        if (d <= lo || d >= hi)
            return false;
        for (double w : points)
            if (std::fabs(d - w) < clearance - 1e-9)
                return false;
        return true;
    };
    std::optional<double> best;
    auto consider = [&](double c) {
        bool onSide = side > 0 ? c >= want - 1e-9 : side < 0 ? c <= want + 1e-9 : true;
        if (clear(c) && onSide && (!best || std::fabs(c - want) < std::fabs(*best - want)))
            best = c;
    };
    consider(want);
    for (double w : points) {
        consider(w - clearance);
        consider(w + clearance);
    }
    return best;
}

// The rate, to the autopilot's 100 ft per minute, that climbs or descends
// between two altitudes at an indicated speed over `nm`.
double rate_over(double nm, double indicatedKt, double fromFt, double toFt)
{
    return nm > 0 ? round_to(DescentNmBetween(fromFt, toFt, indicatedKt, 1.0) / nm, 100) : 0;
}

} // namespace

double FlownRate(double headerRate)
{
    // The header's whole number, in the display unit and back, as the
    // guidance converts it; the steps are whole hundreds of the truncation.
    double display = (double)(int64_t)headerRate * 0.3048 / 0.3048;
    return std::floor(std::trunc(display) / 100) * 100;
}

double GroundSpeedKt(double indicatedKt, double altitudeFt)
{
    return navmath::TrueFromIndicated(indicatedKt, altitudeFt);
}

double LegMinutes(double nm, double indicatedKt, double fromFt, double toFt)
{
    double gs = GroundSpeedKt(indicatedKt, (fromFt + toFt) / 2);
    return gs > 0 ? nm / gs * 60.0 : 0;
}

double AltitudeAfter(double fromFt, double limitFt, double nm, double indicatedKt, double rate)
{
    double alt = fromFt, sign = limitFt >= fromFt ? 1 : -1;
    if (rate <= 0)
        return fromFt;
    while (nm > 0 && (limitFt - alt) * sign > 0) {
        double step = std::min(StepFt, (limitFt - alt) * sign);
        double stepNm = GroundSpeedKt(indicatedKt, alt + sign * step / 2) / 60.0 * step / rate;
        if (stepNm > nm) {
            alt += sign * step * nm / stepNm;
            break;
        }
        alt += sign * step;
        nm -= stepNm;
    }
    return alt;
}

double DescentNmBetween(double fromFt, double toFt, double indicatedKt, double rate)
{
    double nm = 0, low = std::min(fromFt, toFt), high = std::max(fromFt, toFt);
    if (rate <= 0)
        return 0;
    for (double alt = low; alt < high; alt += StepFt) {
        double step = std::min(StepFt, high - alt);
        nm += GroundSpeedKt(indicatedKt, alt + step / 2) / 60.0 * step / rate;
    }
    return nm;
}

// Measured on flights of the corpus: the aircraft slows its descent to
// capture the waypoint's altitude, and the FMC steps the selection on to
// the next one a second after it sequences the waypoint; a sharp turn there
// adds the heading steps (one degree every 0.3 s) that hold the vertical
// steps back.
double PauseSeconds(double turn) { return 3 + 0.2 * std::max(0.0, turn - 20); }

DescentStart StartOfDescent(const ProfileFigures &f, double firstFt, bool nearCruise)
{
    const double h = f.cruiseAltitude;
    const double rate = std::max(FlownRate(f.descentRate), 100.0);
    // Seconds at the default rate: the start of the steps, the altitude
    // steps (100 ft each half second), the vertical-speed steps down to
    // -500; then the steps on to the plan's rate, slowed by the heading
    // steps that interrupt them.
    double atDefault = 4 + (h - firstFt) / 200 + (FlownRate(f.climbRate) + 500) / 200;
    double ramp = std::max(rate - 500, 0.0) / 100;
    DescentStart s{h, 0};
    for (double t = 0; t < atDefault + ramp && s.altitude > firstFt; t += 1) {
        bool byDefault = t < atDefault;
        double r = byDefault ? a320::AutopilotDefaultRate : std::min(rate, 500 + (t - atDefault) * 100);
        double speed = byDefault && nearCruise
                           ? f.cruiseSpeed
                           : std::max(f.descentSpeed, std::min(f.cruiseSpeed, f.cruiseSpeed - 1.2 * t));
        s.nm += GroundSpeedKt(speed, s.altitude) / 3600;
        s.altitude = std::max(firstFt, s.altitude - r / 60);
    }
    return s;
}

double CruiseSpeedAt(double altitudeFt)
{
    double limit = std::min(a320::MaxIndicatedKt,
                            navmath::IndicatedFromMach(a320::MaxMach, altitudeFt));
    double speed = std::min(round_to(navmath::IndicatedFromMach(a320::CruiseMach, altitudeFt), 10),
                            a320::LowCruiseKt);
    if (speed > limit)
        speed = floor_to(limit, 10);
    if (altitudeFt < SpeedLimitBelowFt)
        speed = std::min(speed, SpeedLimitKt);
    return speed;
}

VerticalPath::VerticalPath(const ProfileFigures &f, double departureFt, double arrivalFt,
                           double cruiseSpeedFrom)
    : departureFt_(departureFt), arrivalFt_(arrivalFt), cruiseFt_(f.cruiseAltitude)
{
    const double climbRate = std::max(FlownRate(f.climbRate), 100.0);
    const double descentRate = std::max(FlownRate(f.descentRate), 100.0);
    double nm = a320::TakeOffRollNm;
    climbNm_.push_back(nm);
    for (double h = departureFt; h < cruiseFt_ + StepFt; h += StepFt) {
        double speed = nm >= cruiseSpeedFrom ? f.cruiseSpeed : f.climbSpeed;
        nm += GroundSpeedKt(speed, h + StepFt / 2) / 60.0 * StepFt / climbRate;
        climbNm_.push_back(nm);
    }
    nm = ExecEndNm;
    descentNm_.push_back(nm);
    for (double h = arrivalFt + ArrivalHeightFt; h < cruiseFt_ + StepFt; h += StepFt) {
        nm += GroundSpeedKt(f.descentSpeed, h + StepFt / 2) / 60.0 * StepFt / descentRate;
        descentNm_.push_back(nm);
    }
}

double VerticalPath::ClimbDistance(double altitudeFt) const
{
    return distance_at(climbNm_, departureFt_, altitudeFt);
}

double VerticalPath::ClimbAltitude(double nm) const
{
    return std::min(cruiseFt_, altitude_at(climbNm_, departureFt_, nm));
}

double VerticalPath::DescentDistance(double altitudeFt) const
{
    double top = arrivalFt_ + ArrivalHeightFt;
    if (altitudeFt < top) // the last 3 NM: the 3 degree path into the field
        return ExecEndNm * std::max(0.0, altitudeFt - arrivalFt_) / ArrivalHeightFt;
    return distance_at(descentNm_, top, altitudeFt);
}

double VerticalPath::DescentAltitude(double nm) const
{
    if (nm < ExecEndNm)
        return std::min(cruiseFt_, arrivalFt_ + ArrivalHeightFt * std::max(nm, 0.0) / ExecEndNm);
    return std::min(cruiseFt_, altitude_at(descentNm_, arrivalFt_ + ArrivalHeightFt, nm));
}

namespace {

// A pilot's speeds and rates outside what an A320 flies cannot make a
// profile.
void refuse_unflyable_options(const ProfileRequest &rq)
{
    auto speed = [](const std::optional<double> &v, const char *what) {
        if (v && (*v < a320::SlowestKt || *v > a320::MaxIndicatedKt))
            throw ProfileError(std::string("a ") + what + " speed of " + knots(*v) +
                               " cannot be flown: an A320 flies " + knots(a320::SlowestKt) +
                               " to " + knots(a320::MaxIndicatedKt) + " indicated");
    };
    speed(rq.climbSpeed, "climb");
    speed(rq.cruiseSpeed, "cruise");
    speed(rq.descentSpeed, "descent");
    auto rate = [](const std::optional<double> &v, const char *what, double fastest) {
        if (v && (*v < a320::SlowestRate || *v > fastest))
            throw ProfileError(std::string("a ") + what + " rate of " + feet(*v) +
                               "/min cannot be flown: an A320 " + what + "s at " +
                               feet(a320::SlowestRate) + " to " + feet(fastest) + " per minute");
    };
    rate(rq.climbRate, "climb", a320::FastestClimbRate);
    rate(rq.descentRate, "descent", a320::FastestDescentRate);
}

// Speeds past Mach 0.82 at the cruise altitude, or a cruise speed past the
// A320's limits there, cannot be flown.
void refuse_past_mach(const ProfileFigures &f, bool pilotCruise)
{
    double h = f.cruiseAltitude;
    auto past = [&](double speed, const char *what) {
        double m = navmath::MachFromIndicated(speed, h);
        if (m > a320::MaxMach + 0.005 || (speed > a320::MaxIndicatedKt))
            throw ProfileError(std::string("a ") + what + " speed of " + knots(speed) + " at " +
                               feet(h) + " is " + mach(m) + ": past the A320's " +
                               knots(a320::MaxIndicatedKt) + " and " + mach(a320::MaxMach));
    };
    past(f.climbSpeed, "climb");
    past(f.descentSpeed, "descent");
    if (pilotCruise)
        past(f.cruiseSpeed, "cruise");
}

// The descent waypoints after `from` NM before the destination (each with
// its pause), and the feet the aircraft loses to those pauses.
std::vector<std::pair<double, double>> pauses_after(const ProfileRequest &rq, double fromNm)
{
    std::vector<std::pair<double, double>> out;
    const double total = rq.distances.back();
    for (size_t i = 1; i + 1 < rq.distances.size(); ++i)
        if (total - rq.distances[i] < fromNm)
            out.push_back({rq.distances[i], PauseSeconds(i < rq.turns.size() ? rq.turns[i] : 0)});
    return out;
}

double paused_feet(const std::vector<std::pair<double, double>> &pauses, double rate, double nm)
{
    double seconds = 0;
    for (const auto &p : pauses)
        if (p.first >= nm - 1e-9)
            seconds += p.second;
    return rate * seconds / 60;
}

// The NM before the destination at which a descent from `fromFt` must
// start to put the aircraft on the path (with the pauses at the waypoints
// after `afterNm` from the departure) once the plan's rate and speed take
// over.
double descent_start_nm(const ProfileRequest &rq, ProfileFigures f, const VerticalPath &path,
                        double fromFt, double afterNm)
{
    const double total = rq.distances.back();
    const double rate = std::max(FlownRate(f.descentRate), 100.0);
    std::vector<std::pair<double, double>> pauses;
    for (const auto &p : pauses_after(rq, path.DescentDistance(fromFt)))
        if (p.first > afterNm)
            pauses.push_back(p);
    double first = rq.arrivalFt;
    for (const auto &p : pauses)
        if (path.DescentAltitude(total - p.first) <= fromFt - 2000) {
            first = round_to(path.DescentAltitude(total - p.first), 100);
            break;
        }
    bool atTod = fromFt > f.cruiseAltitude - 500;
    f.cruiseAltitude = fromFt;
    DescentStart start = StartOfDescent(f, first, atTod);
    // The point on the paused path at that altitude.
    double x = path.DescentDistance(start.altitude);
    for (int round = 0; round < 4; ++round)
        x = path.DescentDistance(start.altitude + paused_feet(pauses, rate, total - x));
    return x + start.nm;
}

// TOD may be followed by a waypoint less than 2000 ft below the cruise: the
// FMC then descends to it at the autopilot's default rate, holds it, and
// starts the descent proper only there (its vertical-speed steps wait for
// a selection 2000 ft away). That waypoint gets the altitude from which
// that descent meets the path, and TOD the point where the aircraft
// reaches it. False when no such waypoint follows.
bool start_at_first_waypoint(const ProfileRequest &rq, const ProfileFigures &f,
                             ProfilePlacement &p)
{
    const double total = rq.distances.back(), h = f.cruiseAltitude;
    double w = -1;
    for (double d : rq.distances)
        if (d > p.tod && d < total) {
            w = d;
            break;
        }
    if (w < 0 || ProfileAltitude(p, total, w) <= h - 2000)
        return false;
    double lo = h - 2000, hi = h;
    for (int i = 0; i < 30; ++i) {
        double mid = (lo + hi) / 2;
        (descent_start_nm(rq, f, p.path, mid, w) > total - w ? hi : lo) = mid;
    }
    double a = std::min(h, round_to(lo, 100));
    double reach = (h - a) / a320::AutopilotDefaultRate / 60 * GroundSpeedKt(f.cruiseSpeed, h);
    p.tod = std::min(p.tod, w - std::max(TodClearOfWaypointsNm, reach));
    p.firstWaypoint = w;
    p.firstAltitude = a;
    p.pauses.clear();
    for (const auto &q : pauses_after(rq, total - w))
        p.pauses.push_back(q);
    return true;
}

struct Trial {
    ProfilePlacement placement;
    double needed = 0; // NM the climb and descent need
    bool fits = false;
};

// The profile at cruise altitude `h`: the figures, then TOC and TOD where
// the paths reach `h`, each moved clear of the waypoints (TOC later, TOD
// earlier, so that the aircraft is at the cruise altitude when it passes
// either). The leg that ends at TOC is flown at the cruise speed: its
// start decides the climb path past it, and so TOC; a few rounds settle it.
Trial try_cruise(const ProfileRequest &rq, ProfileFigures f)
{
    const double total = rq.distances.back();
    const double h = f.cruiseAltitude;
    const bool pilotCruiseSpeed = rq.cruiseSpeed.has_value();
    if (!pilotCruiseSpeed)
        f.cruiseSpeed = CruiseSpeedAt(h);
    // A take-off that turns more than 90 degrees to the first leg flies away
    // from the first waypoint, and the FMC sequences it as soon as the
    // heading in the turn comes within 30 degrees of the next leg: it may
    // then select the cruise altitude, and the cruise speed, right after
    // lift-off.
    if (!pilotCruiseSpeed && rq.takeOffTurn > 90)
        f.cruiseSpeed = std::min(f.cruiseSpeed, SpeedLimitKt);
    Trial t;
    double switchAt = std::numeric_limits<double>::infinity();
    for (int round = 0; round < 4; ++round) {
        VerticalPath path(f, rq.departureFt, rq.arrivalFt, switchAt);
        double dc = path.ClimbDistance(h);
        double dd = descent_start_nm(rq, f, path, h, 0);
        t.needed = dc + dd;
        std::optional<double> toc =
            clear_of_waypoints(dc, +1, ClearOfWaypointsNm, 0, total, rq.distances);
        if (!toc)
            toc = dc;
        // TOD moves earlier to clear the waypoints; but moved before a
        // waypoint it lies less than 1 NM after, the descent starts at that
        // waypoint (start_at_first_waypoint), so when that is the more
        // than half a mile early, TOD moves later instead.
        double todAt = total - dd;
        std::optional<double> tod =
            clear_of_waypoints(todAt, -1, TodClearOfWaypointsNm, *toc + ClearOfWaypointsNm - 1e-9,
                               total, rq.distances);
        for (double w : rq.distances)
            if (todAt > w && todAt - w > TodClearOfWaypointsNm / 2 && todAt - w < TodClearOfWaypointsNm) {
                std::optional<double> later = clear_of_waypoints(
                    w + TodClearOfWaypointsNm, 0, TodClearOfWaypointsNm, *toc, total, rq.distances);
                if (later && *later <= w + TodClearOfWaypointsNm + 1e-9)
                    tod = later;
            }
        if (dc + ClearOfWaypointsNm > todAt)
            return t;
        if (!tod) {
            tod = todAt;
            if (*tod < *toc + ClearOfWaypointsNm)
                return t;
        }
        // The FMC selects the cruise speed once the selected altitude is
        // the cruise altitude: from the start of the leg to the first
        // waypoint planned at it (or to TOC).
        double legStart = 0;
        for (double d : rq.distances) {
            if (d >= *toc)
                break;
            if (d > 0 && round_to(path.ClimbAltitude(d), 100) >= h - 100)
                break;
            legStart = d;
        }
        t.placement.figures = f;
        t.placement.toc = *toc;
        t.placement.tod = *tod;
        t.placement.cruiseSpeedFrom = legStart;
        t.placement.path = path;
        t.placement.pauses = pauses_after(rq, total - *tod);
        t.placement.descentRate = std::max(FlownRate(f.descentRate), 100.0);
        t.placement.firstWaypoint = -1;
        start_at_first_waypoint(rq, f, t.placement);
        t.fits = t.placement.tod > *toc + ClearOfWaypointsNm - 1e-9;
        if (!t.fits)
            return t;
        if (legStart == switchAt)
            break;
        switchAt = legStart;
        // Below 10,000 ft the leg to TOC is flown at 250 kt at most.
        if (!pilotCruiseSpeed && path.ClimbAltitude(legStart) < SpeedLimitBelowFt)
            f.cruiseSpeed = std::min(f.cruiseSpeed, SpeedLimitKt);
    }
    return t;
}

} // namespace

ProfilePlacement PlaceProfile(const ProfileRequest &rq)
{
    refuse_unflyable_options(rq);
    const double total = rq.distances.empty() ? 0 : rq.distances.back();
    const double dep = rq.departureFt, arr = rq.arrivalFt;
    std::vector<std::string> warnings;

    double h = rq.cruiseAltitude;
    const double lowest = std::ceil((std::max(dep, arr) + 1000) / 100) * 100;
    if (h > a320::Ceiling) {
        if (rq.cruiseFromPilot)
            throw ProfileError("a cruise altitude of " + feet(h) + " cannot be flown: the A320's "
                               "ceiling is " + feet(a320::Ceiling));
        warnings.push_back("the cruise altitude " + feet(h) + " is above the A320's ceiling: "
                           "cruise at " + feet(a320::Ceiling));
        h = a320::Ceiling;
    }
    if (h < lowest) {
        if (rq.cruiseFromPilot)
            throw ProfileError("a cruise altitude of " + feet(h) + " cannot be flown: the fields "
                               "lie at " + feet(dep) + " and " + feet(arr) + ", and the cruise "
                               "must be at least 1000 ft above both");
        warnings.push_back("the cruise altitude " + feet(h) + " is not 1000 ft above the fields: "
                           "cruise at " + feet(lowest));
        h = lowest;
    }

    ProfileFigures f;
    f.cruiseAltitude = h;
    f.climbSpeed = rq.climbSpeed.value_or(a320::ClimbSpeed);
    f.descentSpeed = rq.descentSpeed.value_or(a320::DescentSpeed);
    f.cruiseSpeed = rq.cruiseSpeed.value_or(0);
    f.climbRate = rq.climbRate.value_or(a320::ClimbRate);
    f.descentRate = rq.descentRate.value_or(a320::DescentRate);

    // A source's own TOC: the climb rate that puts it there, when an A320
    // climbs at that rate. Its TOD is placed anew: the FMC's descent at its
    // one descent speed and rate begins elsewhere than the source planned.
    if (rq.sourceToc && !rq.climbRate) {
        double roc = FlownRate(rate_over(*rq.sourceToc - a320::TakeOffRollNm, f.climbSpeed, dep, h));
        if (roc >= a320::SlowestRate && roc <= a320::FastestClimbRate) {
            f.climbRate = roc;
            warnings.push_back("the source's top of climb is kept: climb at " + feet(roc) +
                               "/min at " + knots(f.climbSpeed));
        } else {
            warnings.push_back("the source's top of climb would need a climb at " + feet(roc) +
                               "/min: placed anew");
        }
    }

    Trial t = try_cruise(rq, f);
    if (!t.fits) {
        // Lower the cruise in 1000 ft steps until the profile fits (the
        // lowest one last), then raise it in 100 ft steps as far as it
        // still does.
        std::vector<double> steps;
        for (double c = std::floor((h - 1) / 1000) * 1000; c > lowest; c -= 1000)
            steps.push_back(c);
        steps.push_back(lowest);
        double above = h;
        Trial found;
        for (double c : steps) {
            f.cruiseAltitude = c;
            found = try_cruise(rq, f);
            if (found.fits) {
                for (double up = c + 100; up < above; up += 100) {
                    f.cruiseAltitude = up;
                    Trial higher = try_cruise(rq, f);
                    if (!higher.fits)
                        break;
                    found = higher;
                }
                break;
            }
            above = c;
        }
        if (!found.fits) {
            f.cruiseAltitude = lowest;
            Trial least = try_cruise(rq, f);
            throw ProfileError(
                "the route (" + miles(total) + ") is too short to climb and descend: a climb from " +
                feet(dep) + " to " + feet(lowest) + " and a descent that ends " +
                feet(ArrivalHeightFt) + " above the field " + miles(ExecEndNm) +
                " before it need " + miles(least.needed + ClearOfWaypointsNm));
        }
        warnings.push_back("the route (" + miles(total) + ") is too short to cruise at " +
                           feet(h) + ": cruise at " + feet(found.placement.figures.cruiseAltitude));
        t = found;
    }

    ProfilePlacement p = t.placement;
    refuse_past_mach(p.figures, rq.cruiseSpeed.has_value());
    for (auto [rate, what] : {std::pair{p.figures.climbRate, "climb"}, {p.figures.descentRate, "descent"}})
        if (FlownRate(rate) != rate)
            warnings.push_back(std::string("the FMC steps the vertical speed in whole 100 ft/min: "
                               "a ") + what + " rate of " + feet(rate) + "/min is flown as " +
                               feet(FlownRate(rate)) + "/min");
    const ProfileFigures &g = p.figures;
    if (g.climbSpeed > SpeedLimitKt && dep < SpeedLimitBelowFt)
        warnings.push_back("a climb speed of " + knots(g.climbSpeed) + " is flown below 10000 ft, "
                           "past the 250 kt limit most airspace sets");
    if (g.descentSpeed > SpeedLimitKt && arr < SpeedLimitBelowFt)
        warnings.push_back("a descent speed of " + knots(g.descentSpeed) + " is flown below "
                           "10000 ft, past the 250 kt limit most airspace sets");
    if (!rq.cruiseSpeed && rq.takeOffTurn > 90)
        warnings.push_back("the take-off turns " + std::to_string((int)std::lround(rq.takeOffTurn)) +
                           " degrees to the first leg: the FMC may pass the first waypoint in the "
                           "turn and fly the cruise speed from there, so the cruise is flown at " +
                           knots(g.cruiseSpeed));
    double tocLegFrom = p.path.ClimbAltitude(p.cruiseSpeedFrom);
    if (g.cruiseSpeed > SpeedLimitKt && tocLegFrom < SpeedLimitBelowFt)
        warnings.push_back("the FMC flies the cruise speed, " + knots(g.cruiseSpeed) +
                           ", on the leg to TOC, which starts at " + feet(round_to(tocLegFrom, 100)) +
                           ": past the 250 kt limit below 10000 ft");
    p.warnings.insert(p.warnings.begin(), warnings.begin(), warnings.end());
    return p;
}

double ProfileAltitude(const ProfilePlacement &p, double totalNm, double nm)
{
    if (nm <= p.toc)
        return p.path.ClimbAltitude(nm);
    if (p.firstWaypoint >= 0 && std::fabs(nm - p.firstWaypoint) < 1e-9)
        return p.firstAltitude;
    if (nm >= p.tod)
        return std::min(p.figures.cruiseAltitude,
                        p.path.DescentAltitude(totalNm - nm) - paused_feet(p.pauses, p.descentRate, nm));
    return p.figures.cruiseAltitude;
}

} // namespace fmcplan
