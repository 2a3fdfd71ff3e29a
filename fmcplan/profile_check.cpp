// The profile judgement (see profile_check.h). Each leg is judged with the
// rate the FMC really selects (FlownRate) and the ground speed of the
// leg's indicated speed at its middle altitude.
#include "fmcplan/profile_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "navmath/atmosphere.h"

namespace fmcplan {

namespace {

std::string format(const char *pattern, double a, double b = 0, double c = 0, double d = 0)
{
    char text[200];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

} // namespace

std::vector<ProfileFinding> JudgeProfile(const ProfileFigures &h,
                                         const std::vector<ProfileRecord> &r, int toc, int tod)
{
    std::vector<ProfileFinding> out;
    auto header = [&](const char *key, std::string text) {
        out.push_back({-1, key, std::move(text)});
    };
    auto record = [&](size_t i, std::string text) { out.push_back({(int)i, nullptr, std::move(text)}); };
    if (r.size() < 2)
        return out;
    const double dep = r.front().altitude, arr = r.back().altitude, cruise = h.cruiseAltitude;

    for (auto [field, where] : {std::pair{dep, "departure"}, {arr, "arrival"}})
        if (cruise < field + 1000)
            header("CRUISE_ALTITUDE=", format("the cruise altitude %.0f ft is not 1000 ft above the ", cruise) +
                                           where + format(" field (%.0f ft)", field));

    // Speeds an A320 cannot fly at the cruise altitude.
    auto mach_at_cruise = [&](const char *key, double speed, const char *what) {
        if (speed <= 0 || cruise <= 0)
            return;
        double m = navmath::MachFromIndicated(speed, cruise);
        if (speed > a320::MaxIndicatedKt || m > a320::MaxMach + 0.005)
            header(key, std::string("the ") + what +
                            format(" speed %.0f kt is Mach %.2f at %.0f ft: past the A320's 350 kt "
                                   "and Mach 0.82",
                                   speed, m, cruise));
    };
    mach_at_cruise("CLIMB_SPEED=", h.climbSpeed, "climb");
    mach_at_cruise("CRUISE_SPEED=", h.cruiseSpeed, "cruise");
    mach_at_cruise("DESCENT_SPEED=", h.descentSpeed, "descent");
    if (h.climbSpeed > SpeedLimitKt && dep < SpeedLimitBelowFt)
        header("CLIMB_SPEED=", format("the climb speed %.0f kt is flown below 10000 ft: past the "
                                      "250 kt limit",
                                      h.climbSpeed));
    if (h.descentSpeed > SpeedLimitKt && arr < SpeedLimitBelowFt)
        header("DESCENT_SPEED=", format("the descent speed %.0f kt is flown below 10000 ft: past "
                                        "the 250 kt limit",
                                        h.descentSpeed));
    // The FMC flies the cruise speed from the start of the leg to the first
    // record planned at the cruise altitude.
    for (size_t i = 1; i < r.size(); ++i)
        if (r[i].altitude >= cruise - 100) {
            if (h.cruiseSpeed > SpeedLimitKt && r[i - 1].altitude < SpeedLimitBelowFt)
                header("CRUISE_SPEED=",
                       "the FMC flies the cruise speed from " + r[i - 1].ident +
                           format(" (%.0f ft) on: %.0f kt below 10000 ft, past the 250 kt limit",
                                  r[i - 1].altitude, h.cruiseSpeed));
            break;
        }

    // Legs against the rates. The descent: from TOD (or the last record at
    // the highest altitude) on; the climb: up to TOC (or the first at it).
    size_t top = 0, topEnd = 0;
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i].altitude > r[top].altitude)
            top = i;
    topEnd = top;
    while (topEnd + 1 < r.size() && r[topEnd + 1].altitude >= r[top].altitude)
        ++topEnd;
    size_t descentFrom = tod >= 0 ? (size_t)tod : topEnd;
    size_t climbTo = toc >= 0 ? (size_t)toc : top;
    const double climbRate = FlownRate(h.climbRate), descentRate = FlownRate(h.descentRate);
    bool started = false; // the FMC's start of the descent judged
    for (size_t i = 1; i < r.size(); ++i) {
        const ProfileRecord &a = r[i - 1], &b = r[i];
        double leg = std::max(0.0, b.distance - a.distance);
        if (i <= climbTo && b.altitude > a.altitude && h.climbSpeed > 0 && climbRate > 0) {
            double climbed = AltitudeAfter(a.altitude, b.altitude + 1e6, leg, h.climbSpeed, climbRate) -
                             a.altitude;
            if (b.altitude - a.altitude > climbed + 300)
                record(i, format("the climb from %.0f to %.0f ft in %.1f NM needs more than the "
                                 "plan's %.0f ft/min",
                                 a.altitude, b.altitude, leg, climbRate) +
                              format(": the aircraft passes it %.0f ft low", b.altitude - a.altitude - climbed));
        }
        if (i <= descentFrom || h.descentSpeed <= 0 || descentRate <= 0)
            continue;
        bool last = i + 1 == r.size();
        // The last leg is judged where EXEC ends, 3 NM out. From TOD the
        // descent starts at the autopilot's default rate; at a waypoint the
        // aircraft holds the altitude a few seconds.
        double judged = last ? std::max(0.0, leg - ExecEndNm) : leg;
        double from = a.altitude, speed = h.descentSpeed, rate = descentRate;
        if (!started && (last || a.altitude - b.altitude >= 2000)) {
            // The first leg that drops 2000 ft or more: the FMC's start of
            // the descent (legs before it are flown at the default rate).
            ProfileFigures top = h;
            top.cruiseAltitude = a.altitude;
            DescentStart start = StartOfDescent(top, b.altitude, a.altitude > cruise - 500);
            from = start.altitude;
            judged = std::max(0.0, judged - start.nm);
            started = true;
        } else if (!started) {
            speed = h.cruiseSpeed;
            rate = a320::AutopilotDefaultRate;
        } else {
            judged = std::max(0.0, judged - PauseSeconds(a.turn) / 3600 *
                                                GroundSpeedKt(h.descentSpeed, a.altitude));
        }
        double reached = AltitudeAfter(from, b.altitude, judged, speed, rate);
        double descended = a.altitude - AltitudeAfter(from, from - 1e6, judged, speed, rate);
        if (last) {
            double height = reached - b.altitude;
            if (height < LowestArrivalFt || height > HighestArrivalFt)
                record(i, format("EXEC ends 3 NM from the destination %.0f ft above the field "
                                 "(descending at %.0f ft/min and %.0f kt from %.0f ft): a landing "
                                 "needs 700 to 1300 ft, about 950 on a 3 degree path",
                                 height, descentRate, h.descentSpeed, a.altitude));
            continue;
        }
        double drop = a.altitude - b.altitude;
        if (drop > descended + 300)
            record(i, format("the descent from %.0f to %.0f ft in %.1f NM needs more than the "
                             "plan's %.0f ft/min",
                             a.altitude, b.altitude, leg, rate) +
                          format(": the aircraft passes it %.0f ft high", drop - descended));
        else if (drop >= 0) {
            // Seconds flown level after reaching the altitude.
            double atLevel = judged - DescentNmBetween(from, b.altitude, speed, rate);
            double seconds = atLevel / GroundSpeedKt(speed, b.altitude) * 3600;
            if (seconds > LongestLevelSeconds)
                record(i, format("the aircraft reaches %.0f ft %.0f s before this point and flies "
                                 "level: a descent holds no level flight over 60 s",
                                 b.altitude, seconds));
        }
    }
    return out;
}

} // namespace fmcplan
