// A flight's summary: sequencing against the plan, distance from the route,
// the end of the route and the time flown. No state.
#include "flight/fly_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "flight/route_geometry.h"

namespace {

GeoPoint point_of(const PlanWaypoint &w) { return {w.lat, w.lon}; }

std::string format(const char *pattern, ...)
{
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// "N32 45.12 W117 14.03": degrees and decimal minutes.
std::string position_text(double lat, double lon)
{
    double alat = std::fabs(lat), alon = std::fabs(lon);
    return format("%c%02d %05.2f %c%03d %05.2f", lat < 0 ? 'S' : 'N', (int)alat,
                  (alat - (int)alat) * 60.0, lon < 0 ? 'W' : 'E', (int)alon, (alon - (int)alon) * 60.0);
}

std::string moment_text(const FlyPlan &plan, const FlightMoment &m)
{
    if (!m.happened)
        return "no";
    const PlanWaypoint &destination = plan.waypoints.back();
    double d = DistanceNm({m.lat, m.lon}, point_of(destination));
    return format("%s flown, %.1f NM from %s, at %s, %.0f ft", ClockText(m.time).c_str(), d,
                  destination.label.c_str(), position_text(m.lat, m.lon).c_str(), m.altitudeFt);
}

} // namespace

std::string GroupedNumber(double value)
{
    long whole = std::lround(std::fabs(value));
    std::string digits = std::to_string(whole);
    std::string out = value < 0 && whole != 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

namespace {

// The longest level stretch (under 100 ft/min either way, airborne) from
// the last moment at the flight's highest altitude until `until`.
double longest_level_in_descent(const std::vector<TrackSample> &track, double until)
{
    double highest = -1e9;
    for (const TrackSample &s : track)
        if (s.time <= until)
            highest = std::max(highest, s.altitudeFt);
    size_t top = 0;
    for (size_t i = 0; i < track.size() && track[i].time <= until; ++i)
        if (track[i].altitudeFt >= highest - 50.0)
            top = i;
    double longest = 0.0, since = -1.0;
    for (size_t i = top + 1; i < track.size() && track[i].time <= until; ++i) {
        const TrackSample &s = track[i];
        bool level = !s.onGround && std::fabs(s.vsFpm) < 100.0;
        if (!level) {
            since = -1.0;
            continue;
        }
        if (since < 0.0)
            since = track[i - 1].time;
        longest = std::max(longest, s.time - since);
    }
    return longest;
}

} // namespace

FlightOutcome OutcomeOf(const FlyPlan &plan, const FlightRecord &record)
{
    FlightOutcome outcome;
    int expected = 1;
    bool inOrder = true;
    for (const SequencedWaypoint &s : record.sequenced) {
        if (s.inOrder && s.index == expected) {
            ++outcome.sequencedInOrder;
            ++expected;
        } else {
            inOrder = false;
        }
    }
    int between = (int)plan.waypoints.size() - 2;
    outcome.allInOrder = inOrder && outcome.sequencedInOrder == between;
    const PlanWaypoint &destination = plan.waypoints.back();
    const FlightMoment &end = record.execEnded;
    if (end.happened) {
        outcome.execEndFromDestinationNm = DistanceNm({end.lat, end.lon}, point_of(destination));
        outcome.heightAboveFieldFt = end.altitudeFt - destination.altitudeFt;
        outcome.speedAtEndKt = end.speedKt;
    }
    double until = end.happened ? end.time : record.simulatedSeconds + 1.0;
    for (const TrackSample &s : record.track)
        if (s.time <= until && !s.onGround && s.altitudeFt < SpeedLimitBelowFt &&
            s.speedKt > outcome.fastestBelowLimitKt) {
            outcome.fastestBelowLimitKt = s.speedKt;
            outcome.fastestBelowLimitAt = s.time;
        }
    if (end.happened && end.altitudeFt < SpeedLimitBelowFt && end.speedKt > outcome.fastestBelowLimitKt) {
        outcome.fastestBelowLimitKt = end.speedKt;
        outcome.fastestBelowLimitAt = end.time;
    }
    for (const OverspeedEpisode &o : record.overspeeds) {
        outcome.overspeedSeconds += o.end - o.start;
        outcome.overspeedLargestKt = std::max(outcome.overspeedLargestKt, o.largestKt);
    }
    outcome.longestDescentLevelSeconds = longest_level_in_descent(record.track, until);

    std::vector<std::string> &failed = outcome.failures;
    if (record.timedOut)
        failed.push_back("time limit reached before the end of the route");
    if (!end.happened)
        failed.push_back("EXEC did not end");
    else if (outcome.execEndFromDestinationNm > EndOfRouteNm + 0.5)
        failed.push_back(format("EXEC ended %.1f NM from %s", outcome.execEndFromDestinationNm,
                                destination.label.c_str()));
    if (!record.autopilotOff.happened)
        failed.push_back("the autopilot stayed engaged");
    if (end.happened && (outcome.heightAboveFieldFt < ArrivalLowestFt || outcome.heightAboveFieldFt > ArrivalHighestFt))
        failed.push_back("arrived " + GroupedNumber(std::round(outcome.heightAboveFieldFt / 10.0) * 10.0) +
                         " ft above the field");
    // Half a knot over is the autothrottle's rounding, not a faster flight.
    if (outcome.fastestBelowLimitKt > ArrivalFastestKt + 0.5)
        failed.push_back(format("%.0f kt below %s ft", outcome.fastestBelowLimitKt,
                                GroupedNumber(SpeedLimitBelowFt).c_str()));
    else if (end.happened && outcome.speedAtEndKt > ArrivalFastestKt + 0.5)
        failed.push_back(format("%.0f kt at the end of EXEC", outcome.speedAtEndKt));
    if (!record.overspeeds.empty())
        failed.push_back(format("overspeed for %s, up to %.0f kt past the limit",
                                ClockText(outcome.overspeedSeconds).c_str(), outcome.overspeedLargestKt));
    outcome.destinationReached = failed.empty();
    return outcome;
}

std::string ResultText(const FlightOutcome &outcome)
{
    if (outcome.destinationReached)
        return "destination reached";
    std::string out;
    for (const std::string &f : outcome.failures)
        out += out.empty() ? f : "; " + f;
    return out;
}

std::vector<WaypointPassage> PassagesOf(const FlyPlan &plan, const FlightRecord &record)
{
    const std::vector<PlanWaypoint> &w = plan.waypoints;
    std::vector<WaypointPassage> passages;
    for (size_t i = 1; i < w.size(); ++i) {
        WaypointPassage p;
        p.index = (int)i;
        p.destination = i + 1 == w.size();
        for (const TrackSample &s : record.track) {
            double d = DistanceNm({s.lat, s.lon}, point_of(w[i]));
            if (p.closestNm < 0.0 || d < p.closestNm)
                p.closestNm = d;
        }
        for (const SequencedWaypoint &s : record.sequenced)
            if ((size_t)s.index == i) {
                p.sequenced = true;
                p.inOrder = s.inOrder;
                p.time = s.time;
            }
        passages.push_back(p);
    }
    return passages;
}

RouteDeviation LargestDeviation(const FlyPlan &plan, const FlightRecord &record)
{
    const std::vector<PlanWaypoint> &w = plan.waypoints;
    RouteDeviation largest;
    for (const TrackSample &s : record.track) {
        double nearest = -1.0;
        size_t nearestLeg = 1;
        for (size_t i = 1; i < w.size(); ++i) {
            double d = DistanceToSegmentNm({s.lat, s.lon}, point_of(w[i - 1]), point_of(w[i]));
            if (nearest < 0.0 || d < nearest) {
                nearest = d;
                nearestLeg = i;
            }
        }
        if (nearest > largest.distanceNm) {
            largest.distanceNm = nearest;
            largest.time = s.time;
            largest.leg = nearestLeg;
        }
    }
    return largest;
}

std::string SummaryText(const FlyPlan &plan, const FlightRecord &record)
{
    const std::vector<PlanWaypoint> &w = plan.waypoints;
    FlightOutcome outcome = OutcomeOf(plan, record);
    std::string out;
    out += format("plan: %s (%s to %s, %d waypoints, %.1f NM, planned %d min)\n", plan.name.c_str(),
                  w.front().label.c_str(), w.back().label.c_str(), (int)w.size(), w.back().distanceNm,
                  w.back().minutes);
    out += format("waypoints sequenced: %d of %d, %s\n", outcome.sequencedInOrder, (int)w.size() - 2,
                  outcome.allInOrder ? "in order" : "NOT in order");

    // Each waypoint: when the FMC sequenced it and how close the track came.
    for (const WaypointPassage &p : PassagesOf(plan, record)) {
        std::string when = p.destination ? "destination" : "not sequenced";
        if (p.sequenced)
            when = format("sequenced %s flown%s", ClockText(p.time).c_str(),
                          p.inOrder ? "" : " (out of order)");
        out += format("  %2d %-6s %-30s closest %.1f NM\n", p.index, w[p.index].label.c_str(), when.c_str(),
                      p.closestNm);
    }

    RouteDeviation largest = LargestDeviation(plan, record);
    out += format("largest distance from the planned route: %.1f NM, %s flown, near leg %s-%s\n",
                  largest.distanceNm, ClockText(largest.time).c_str(), w[largest.leg - 1].label.c_str(),
                  w[largest.leg].label.c_str());
    out += "EXEC ended: " + moment_text(plan, record.execEnded) + "\n";
    out += "autopilot disconnected: " + moment_text(plan, record.autopilotOff) + "\n";
    if (record.execEnded.happened)
        out += format("at the end of EXEC: %s ft above the field (%s, %s ft), %.0f kt\n",
                      GroupedNumber(outcome.heightAboveFieldFt).c_str(), w.back().label.c_str(),
                      GroupedNumber(w.back().altitudeFt).c_str(), outcome.speedAtEndKt);
    else
        out += "at the end of EXEC: no\n";
    if (outcome.fastestBelowLimitKt > 0.0)
        out += format("fastest below 10,000 ft: %.0f kt, %s flown\n", outcome.fastestBelowLimitKt,
                      ClockText(outcome.fastestBelowLimitAt).c_str());
    else
        out += "fastest below 10,000 ft: none\n";
    if (record.overspeeds.empty())
        out += "overspeed: none\n";
    else
        out += format("overspeed: %s in %d stretch%s, up to %.0f kt past the limit\n",
                      ClockText(outcome.overspeedSeconds).c_str(), (int)record.overspeeds.size(),
                      record.overspeeds.size() == 1 ? "" : "es", outcome.overspeedLargestKt);
    out += format("longest level in the descent: %.0f s\n", outcome.longestDescentLevelSeconds);
    if (record.windKt > 0.0)
        out += format("wind: %03.0f/%.0f\n", record.windFromDeg, record.windKt);
    else
        out += "wind: calm\n";
    out += "FMC fault: " + (record.fmcFault.empty() ? std::string("none") : record.fmcFault) + "\n";
    // On the simulated clock the wall time is left out: the summary is then
    // the same on every run.
    if (record.simulatedClock)
        out += format("time flown: %s simulated, on the simulated clock",
                      ClockText(record.simulatedSeconds).c_str());
    else
        out += format("time flown: %s simulated, %.0f s wall at time scale %g",
                      ClockText(record.simulatedSeconds).c_str(), record.wallSeconds, record.scale);
    if (record.largestLagSeconds > 1.0)
        out += format(" (the host fell behind by up to %.1f s, at %s)", record.largestLagSeconds,
                      ClockText(record.largestLagAt).c_str());
    out += "\n";
    out += "result: " + ResultText(outcome) + "\n";
    return out;
}
