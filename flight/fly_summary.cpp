// A flight's summary: sequencing against the plan, distance from the route,
// the end of the route and the time flown. No state.
#include "flight/fly_summary.h"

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
    if (record.execEnded.happened)
        outcome.execEndFromDestinationNm =
            DistanceNm({record.execEnded.lat, record.execEnded.lon}, point_of(plan.waypoints.back()));
    outcome.destinationReached = !record.timedOut && record.execEnded.happened &&
                                 record.autopilotOff.happened &&
                                 outcome.execEndFromDestinationNm <= EndOfRouteNm + 0.5;
    return outcome;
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
    const char *result = outcome.destinationReached ? "destination reached"
                         : record.timedOut           ? "time limit reached before the end of the route"
                                                     : "the route did not end at the destination";
    out += format("result: %s\n", result);
    return out;
}
