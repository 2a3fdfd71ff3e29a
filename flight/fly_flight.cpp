// The paced flight of `simhost fly`. State: the flight's watch below, for
// one call of FlyRoute; the record and pictures are the caller's.
//
// Pacing: a frame is due every 1/18 simulated second, that is every
// 1/(18 x scale) wall second. When the host falls behind (a slow machine, a
// sanitizer build) a frame flies up to a quarter of a simulated second, so
// the aircraft keeps pace with the FMC's sequencer threads, whose sleeps
// are divided by the same scale.
//
// On the simulated clock a frame is due every 1/18 s of that clock: the
// host lets the gauges' threads run up to the frame's time, then flies the
// frame at once. A frame in which the panel thread waited for a gauge
// thread (a kill) finds the clock later, and flies the longer step.
#include "flight/fly_flight.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "flight/fly_cockpit.h"
#include "flight/fly_watch.h"
#include "simhost/gauge.h"
#include "simhost/gauge_picture.h"
#include "simhost/host_state.h"
#include "simhost/simulated_clock.h"
#include "flight/fly_table.h"
#include "flight/route_geometry.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double LongestFrame = 0.25;     // simulated seconds
constexpr double SampleEvery = 1.0;       // simulated seconds between track samples
constexpr double CruiseSettled = 20.0;    // simulated seconds level at cruise before its pictures
constexpr double CruiseBand = 300.0;      // feet around the cruise altitude
constexpr double ProgressEvery = 0.2;     // wall seconds between rewrites of the live line
constexpr int MostBarCells = 30, FewestBarCells = 5; // the live line's bar, as the terminal allows

struct Watch {
    const FlightSetup &setup;
    FlightRecord &record;
    FlightPictures &pictures;
    RouteWatch route;
    double nextSample = 0.0;
    double cruiseSince = -1.0;
    double nextProgress = 0.0;
    int lastTenth = -1;
    Clock::duration pausedWall{};
};

double value(uint32_t token) { return Host().variables.Get(token); }

void sample(Watch &w, double time) { w.record.track.push_back(TrackSampleNow(time, w.route.to)); }

void picture(const Gauge &gauge, int scale, Canvas *out)
{
    std::string ignored; // a malformed bitmap leaves the picture without it
    RenderGauge(gauge, scale, out, &ignored);
}

// "climb  TO SXC  12.3 NM  8500 ft  250 kt GS  290  12%  00:03:10": the
// indicated airspeed, then the ground speed
void progress(Watch &w, double time, double wall, bool last)
{
    const FlyPlan &plan = *w.setup.plan;
    const simhost::FlightModel &m = HostAircraft();
    const PlanWaypoint &to = plan.waypoints[w.route.to];
    double toGo = DistanceNm({m.latitude(), m.longitude()}, {to.lat, to.lon});
    double total = std::max(plan.waypoints.back().distanceNm, 0.1);
    double share = std::clamp((to.distanceNm - toGo) / total, 0.0, 1.0);
    if (w.record.execEnded.happened)
        share = 1.0;
    char line[160];
    std::snprintf(line, sizeof line, "%-13s TO %-6s %6.1f NM %6.0f ft %4.0f kt GS %4.0f %4.0f%%  %s", m.phase(),
                  to.label.c_str(), toGo, m.altitudeFeet(), value(simhost::token::Airspeed), m.groundSpeed(),
                  share * 100.0, ClockText(time).c_str());
    if (w.setup.liveProgress) {
        // On a terminal: the line rewritten in place, after a bar of the
        // route's share.
        if (!last && wall < w.nextProgress)
            return;
        w.nextProgress = wall + ProgressEvery;
        int cells = std::min(w.setup.terminalColumns - (int)std::strlen(line) - 4, MostBarCells);
        if (cells >= FewestBarCells)
            std::printf("\r%s %s ", ProgressBar(share, cells).c_str(), line);
        else
            std::printf("\r%s ", line);
        if (last)
            std::printf("\n");
    } else {
        // Without a terminal: a line at each tenth of the route.
        int tenth = (int)(share * 10.0);
        if (tenth == w.lastTenth && !last)
            return;
        w.lastTenth = tenth;
        std::printf("%s\n", line);
    }
    std::fflush(stdout);
}

// After each frame: the track, sequencing, the end of the route and the
// pictures. Returns false once the flight is over.
bool observe(Watch &w, double time, double wall)
{
    if (time >= w.nextSample) {
        sample(w, time);
        w.nextSample += SampleEvery;
    }
    FollowSequencing(w.route, *w.setup.plan, *w.setup.fmc, time, w.record);
    WatchRouteEnd(w.route, *w.setup.fmc, time, w.record);
    WatchOverspeed(w.route, time, w.record);
    // A fault report takes the bottom line's place.
    std::string bottom = FmcBottomLine(*w.setup.fmc);
    if (w.record.fmcFault.empty() && bottom.find("EXCEPTION") != std::string::npos)
        w.record.fmcFault = bottom + ", " + ClockText(time) + " flown";

    const simhost::FlightModel &m = HostAircraft();
    bool level = std::string(m.phase()) == "cruise" &&
                 std::fabs(m.altitudeFeet() - w.setup.plan->cruiseAltitude) < CruiseBand;
    if (!level || w.pictures.cruise)
        w.cruiseSince = -1.0;
    else if (w.cruiseSince < 0.0)
        w.cruiseSince = time;
    else if (time - w.cruiseSince >= CruiseSettled) {
        Clock::time_point before = Clock::now();
        picture(*w.setup.fmc, FmcPictureScale, &w.pictures.fmcCruise);
        picture(*w.setup.panel, PanelPictureScale, &w.pictures.panelCruise);
        w.pictures.cruise = true;
        if (w.setup.cruiseHook)
            w.setup.cruiseHook(time);
        // Simulated time stands still while the pictures are drawn.
        w.pausedWall += Clock::now() - before;
    }

    if (w.route.endAt < 0.0 && time >= w.setup.limitSeconds) {
        w.record.timedOut = true;
        w.route.endAt = time;
    }
    if (w.setup.stop != nullptr && w.setup.stop->load()) {
        w.record.interrupted = true;
        w.route.endAt = time;
    }
    bool over = w.route.endAt >= 0.0 && time >= w.route.endAt;
    progress(w, time, wall, over);
    return !over;
}

} // namespace

void RunHostFrame(double seconds, double time, FlightRecord *record)
{
    std::vector<AppliedEvent> applied;
    AircraftFrame(seconds, &applied);
    if (record != nullptr)
        for (const AppliedEvent &a : applied)
            record->events.push_back({time, a});
    // The aircraft took its copy; the host's own log is not read here.
    Host().events.Drain();
    for (size_t g = 0; g < Host().gauges.size(); ++g)
        Host().gauges[g]->Frame();
}

void FlyRoute(const FlightSetup &setup, FlightRecord *record, FlightPictures *pictures)
{
    Watch w{setup, *record, *pictures, RouteWatch()};
    record->scale = setup.scale;
    record->windFromDeg = Host().variables.Get(simhost::token::WindDirection);
    record->windKt = Host().variables.Get(simhost::token::WindSpeed);
    record->simulatedClock = setup.simulatedClock;
    const double clockStart = setup.simulatedClock ? SimulatedClockNow() : 0.0;
    const double frame = ScriptFrameSeconds;
    Clock::time_point start = Clock::now();
    PressFmcKey(*setup.fmc, FmcKey::Exec);
    PressFmcKey(*setup.fmc, FmcKey::Prog);
    double time = 0.0;
    for (;;) {
        if (setup.simulatedClock) {
            AdvanceSimulatedClock(clockStart + (time + frame) * 1000.0);
            double step = (SimulatedClockNow() - clockStart) / 1000.0 - time;
            time += step;
            RunHostFrame(step, time, record);
            if (!observe(w, time, std::chrono::duration<double>(Clock::now() - start).count()))
                break;
            continue;
        }
        Clock::time_point origin = start + w.pausedWall;
        Clock::time_point due = origin + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>((time + frame) / setup.scale));
        if (Clock::now() < due)
            std::this_thread::sleep_until(due);
        double wall = std::chrono::duration<double>(Clock::now() - origin).count();
        double behind = wall * setup.scale - time;
        double step = std::clamp(behind, frame, LongestFrame);
        if (behind - step > record->largestLagSeconds) {
            record->largestLagSeconds = behind - step;
            record->largestLagAt = time;
        }
        time += step;
        RunHostFrame(step, time, record);
        if (!observe(w, time, wall))
            break;
    }
    sample(w, time);
    picture(*setup.fmc, FmcPictureScale, &pictures->fmcEnd);
    picture(*setup.panel, PanelPictureScale, &pictures->panelEnd);
    if (setup.endHook)
        setup.endHook(time);
    pictures->end = true;
    record->simulatedSeconds = time;
    record->wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
}
