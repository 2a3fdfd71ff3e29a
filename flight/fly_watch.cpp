// The watch of a flight along its route. State: none; the watch and the
// record are the caller's.
#include "flight/fly_watch.h"

#include <string>
#include <vector>

#include "flight/aircraft.h"
#include "flight/fly_cockpit.h"
#include "simhost/host_state.h"

namespace {

constexpr double AfterEnd = 2.0;     // simulated seconds flown after the end of the route
constexpr double LoneEndWait = 15.0; // EXEC ended without a disconnection, or the reverse

double value(uint32_t token) { return Host().variables.Get(token); }

FlightMoment moment_now(double time)
{
    const simhost::FlightModel &m = HostAircraft();
    return {true, time, m.latitude(), m.longitude(), m.altitudeFeet(), m.indicatedAirspeed()};
}

} // namespace

TrackSample TrackSampleNow(double time, int to)
{
    namespace t = simhost::token;
    const simhost::FlightModel &m = HostAircraft();
    TrackSample s;
    s.time = time;
    s.lat = m.latitude();
    s.lon = m.longitude();
    s.altitudeFt = m.altitudeFeet();
    s.speedKt = value(t::Airspeed);
    s.heading = value(t::Heading);
    s.vsFpm = m.verticalSpeed();
    s.selectedHeading = value(t::SelectedHeading);
    s.selectedAltitude = value(t::SelectedAltitude);
    s.selectedVs = value(t::SelectedVs);
    s.selectedSpeed = value(t::SelectedSpeed);
    s.autopilot = value(t::ApMaster) != 0.0;
    s.autothrottle = value(t::Autothrottle) != 0.0;
    s.headingMode = value(t::HeadingMode) != 0.0;
    s.altitudeHold = value(t::AltitudeHold) != 0.0;
    s.trueAirspeedKt = m.trueAirspeed();
    s.groundSpeedKt = m.groundSpeed();
    s.trackDeg = m.groundTrack();
    s.mach = m.mach();
    s.onGround = value(t::OnGround) != 0.0;
    s.phase = m.phase();
    s.to = to;
    return s;
}

void FollowSequencing(RouteWatch &w, const FlyPlan &plan, const Gauge &fmc, double time, FlightRecord &record)
{
    const std::vector<PlanWaypoint> &waypoints = plan.waypoints;
    std::string ident = ProgressToIdent(fmc);
    if (ident.empty() || ident == waypoints[w.to].label)
        return;
    for (size_t j = w.to + 1; j < waypoints.size(); ++j)
        if (waypoints[j].label == ident) {
            const simhost::FlightModel &m = HostAircraft();
            record.sequenced.push_back({w.to, j == (size_t)w.to + 1, time, m.latitude(), m.longitude()});
            w.to = (int)j;
            return;
        }
}

void WatchOverspeed(RouteWatch &w, double time, FlightRecord &record)
{
    const simhost::Overspeed &o = HostAircraft().overspeed();
    if (!o.now) {
        // The episode lasted until this frame, the first without it.
        if (w.inOverspeed)
            record.overspeeds.back().end = time;
        w.inOverspeed = false;
        return;
    }
    if (!w.inOverspeed) {
        record.overspeeds.push_back({time, time, 0.0, 0.0, 0.0, 0.0});
        w.inOverspeed = true;
    }
    OverspeedEpisode &e = record.overspeeds.back();
    e.end = time;
    if (o.nowKt > e.largestKt) {
        e.largestKt = o.nowKt;
        e.largestMach = o.nowMach;
        e.altitudeFt = HostAircraft().altitudeFeet();
        e.limitKt = simhost::SpeedLimitAt(e.altitudeFt);
    }
}

void WatchRouteEnd(RouteWatch &w, const Gauge &fmc, double time, FlightRecord &record)
{
    w.execSeen = w.execSeen || FmcExecShown(fmc);
    if (w.execSeen && FmcExecOffShown(fmc) && !record.execEnded.happened)
        record.execEnded = moment_now(time);
    bool autopilot = value(simhost::token::ApMaster) != 0.0;
    w.autopilotSeen = w.autopilotSeen || autopilot;
    if (w.autopilotSeen && !autopilot && !record.autopilotOff.happened)
        record.autopilotOff = moment_now(time);
    if (w.endAt >= 0.0)
        return;
    const FlightMoment &e = record.execEnded, &a = record.autopilotOff;
    if (e.happened && a.happened)
        w.endAt = time + AfterEnd;
    else if (e.happened || a.happened)
        w.endAt = (e.happened ? e.time : a.time) + LoneEndWait;
}
