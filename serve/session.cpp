// The panel thread of `simhost serve`: starting a flight (the aircraft on
// the departure, both gauges loaded, optionally the plan loaded and EXEC
// pressed), the paced frames, the requests of the HTTP threads and the
// watch of the flight. Publishing is in session_publish.cpp, the gauges'
// folder and libraries in session_setup.cpp. State: the ServeSession's.
//
// Pacing: a frame is due every 1/18 simulated second, that is every
// 1/(18 x scale) wall second; a late frame flies up to a quarter of a
// simulated second. The gauges' threads run on simhost's simulated clock,
// which the panel thread moves to each frame's time before flying it, so
// they keep exact pace with the aircraft at any scale, and stand still
// while the flight is paused. (Where the clock cannot be lent, they sleep
// on the wall clock at the scale they were loaded with.) A host that falls more than LagLimit behind (a loaded machine)
// stops trying to catch up, so a slow moment never becomes a burst of
// frames. While paused the gauges still run 18 frames a wall second with
// the aircraft held, so that clicks on them still take effect.
#include "serve/session.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>

#include "flight/aircraft.h"
#include "flight/fly_cockpit.h"
#include "flight/fly_flight.h"
#include "flight/fly_gauges.h"
#include "flight/fly_summary.h"
#include "flight/fly_watch.h"
#include "simhost/gauge.h"
#include "simhost/host_state.h"
#include "simhost/simulated_clock.h"
#include "flight/route_geometry.h"
#include "serve/plan_source.h"
#include "toolfile/whole_file.h"

namespace fs = std::filesystem;

namespace {

constexpr double LongestFrame = 0.25;  // simulated seconds
constexpr double LagLimit = 2.0;       // simulated seconds behind before the pace is reset
constexpr double SampleEvery = 1.0;    // simulated seconds between track samples
constexpr int SettleFrames = 5;        // frames at rest after loading, before the first click
// The FMC ends EXEC and turns the autopilot off within 3 NM of the
// destination; farther out, the autopilot turned off is the pilot's doing.
constexpr double FmcEndOfRouteNm = 4.0;

double thread_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

} // namespace

void ServeSession::Run(const std::atomic<bool> &stop)
{
    const double frame = ScriptFrameSeconds;
    const auto frameWall = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frame));
    originWall_ = Clock::now();
    originSim_ = time_;
    Clock::time_point nextPauseFrame = Clock::now();
    while (!stop.load()) {
        Clock::time_point due =
            paused_ ? nextPauseFrame
                    : originWall_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                        (time_ + frame - originSim_) / options_.scale));
        for (Request &request : mailbox_.Wait(std::min(due, nextPublish_)))
            Handle(request);
        if (stop.load())
            break;
        Clock::time_point now = Clock::now();
        if (paused_ && now >= nextPauseFrame) {
            RunHostFrame(0.0, time_, &record_);
            nextPauseFrame = now + frameWall;
        } else if (!paused_ && now >= due) {
            double behind = std::chrono::duration<double>(now - originWall_).count() * options_.scale -
                            (time_ - originSim_);
            double step = std::clamp(behind, frame, LongestFrame);
            FlyFrame(step);
            if (behind - step > LagLimit) {
                originWall_ = now;
                originSim_ = time_;
            }
        }
        if (Clock::now() >= nextPublish_)
            Publish();
    }
}

void ServeSession::FlyFrame(double step)
{
    Clock::time_point wall = Clock::now();
    double cpu = thread_cpu_seconds();
    if (SimulatedClockOn()) {
        // The gauges' threads run up to the frame's time first; a frame in
        // which the panel thread waited for one of them finds the clock
        // later, and flies the longer step.
        AdvanceSimulatedClock(clockStart_ + (time_ + step) * 1000.0);
        step = std::max((SimulatedClockNow() - clockStart_) / 1000.0 - time_, 0.0);
    }
    time_ += step;
    RunHostFrame(step, time_, &record_);
    totals_.cpuSeconds += thread_cpu_seconds() - cpu;
    totals_.wallSeconds += std::chrono::duration<double>(Clock::now() - wall).count();
    ++totals_.frames;
    Observe();
}

void ServeSession::Sample()
{
    TrackSample s = TrackSampleNow(time_, watch_.to);
    record_.track.push_back(s);
    board_.AddTrackPoint(s.lat, s.lon);
}

// After each frame flown: the track, the FMC's sequencing, the end of the
// route. At the end the flight pauses with its outcome shown.
void ServeSession::Observe()
{
    if (time_ >= nextSample_) {
        Sample();
        nextSample_ += SampleEvery;
    }
    FollowSequencing(watch_, plan_, *fmc_, time_, record_);
    if (ended_)
        return;
    WatchRouteEnd(watch_, *fmc_, time_, record_);
    WatchOverspeed(watch_, time_, record_);
    // The autopilot turned off away from the destination (the FMC turns it
    // off only there, at the end of the route) hands the aircraft to the
    // pilot, who flies on: the end of EXEC that follows is no end of the
    // route, and a later EXEC is watched afresh.
    const simhost::FlightModel &m = HostAircraft();
    const PlanWaypoint &destination = plan_.waypoints.back();
    bool autopilot = Host().variables.Get(simhost::token::ApMaster) != 0.0;
    bool airborne = Host().variables.Get(simhost::token::OnGround) == 0.0;
    if (autopilotWasOn_ && !autopilot && airborne &&
        DistanceNm({m.latitude(), m.longitude()}, {destination.lat, destination.lon}) > FmcEndOfRouteNm)
        handFlown_ = true;
    if (autopilot)
        handFlown_ = false;
    autopilotWasOn_ = autopilot;
    if (handFlown_) {
        record_.execEnded = record_.autopilotOff = FlightMoment();
        watch_.execSeen = watch_.autopilotSeen = false;
        watch_.endAt = -1.0;
    }
    if (watch_.endAt >= 0.0 && time_ >= watch_.endAt) {
        Sample();
        record_.simulatedSeconds = time_;
        ended_ = true;
        paused_ = true;
        outcome_ = ResultText(OutcomeOf(plan_, record_));
        Say("route ended: " + outcome_ + "; paused", false);
        Publish();
    }
}

void ServeSession::Handle(Request &request)
{
    switch (request.kind) {
    case Request::Click:
        if (Gauge *g = GaugeAt(request.gauge))
            g->Click(request.x, request.y);
        break;
    case Request::Pause:
        paused_ = true;
        break;
    case Request::Resume:
        // A finished flight stays finished until Restart.
        if (ended_) {
            Say("the route has ended (" + outcome_ + "): Restart flies it again", false);
            break;
        }
        paused_ = false;
        originWall_ = Clock::now();
        originSim_ = time_;
        break;
    case Request::Scale:
        SetScale(request.scale);
        break;
    case Request::Restart: {
        std::string why;
        if (!StartFlight(&why))
            Say(why, true);
        break;
    }
    case Request::LoadPlan:
        if (!request.text.empty() && !WriteUpload(&request.plan, request.text))
            break;
        LoadPlan(request.plan);
        break;
    }
    Publish();
}

void ServeSession::SetScale(double scale)
{
    options_.scale = scale;
    originWall_ = Clock::now();
    originSim_ = time_;
    if (!SimulatedClockOn() && scale != gaugeScale_)
        Say("time scale " + std::to_string((int)std::lround(scale)) +
                ": the gauges' threads take it at the next restart",
            false);
}

// An uploaded plan, already imported and named by the HTTP side, written
// into the plan folder under that name or, when a file (or a link) already
// holds it, the first free NAME-2, NAME-3, ...: an upload never replaces a
// plan nor writes through a link. `name` becomes the name written.
bool ServeSession::WriteUpload(std::string *name, const std::string &text)
{
    *name = FreePlanName(planFolder_, *name);
    fs::path file = planFolder_ / (*name + ".pln");
    std::string why;
    if (toolfile::WriteWholeFile(file.string(), text, &why))
        return true;
    Say("cannot write " + file.string() + ": " + why, true);
    return false;
}

// A plan of the plan folder by its listed name: read, then a new flight on
// its departure. A plan that does not read leaves the flight as it is.
void ServeSession::LoadPlan(const std::string &name)
{
    fs::path file = PlanFile(planFolder_, name);
    if (file.empty()) {
        Say("no plan " + name + " in the plan folder", true);
        return;
    }
    FlyPlan plan;
    std::string why;
    if (!ReadFlyPlan(file.string(), &plan, &why)) {
        Say(why, true);
        return;
    }
    plan_ = std::move(plan);
    ++planVersion_;
    PublishPlan();
    if (!StartFlight(&why))
        Say(why, true);
    else
        Say("loaded " + name, false);
}

bool ServeSession::StartFlight(std::string *error)
{
    UnloadGauges();
    // A fresh aircraft on the departure, facing along its runway; events
    // still queued from the last flight are dropped.
    SetAircraftModel(false);
    SetAircraftModel(true);
    Host().variables.Set(simhost::token::Units, 0.0);
    const PlanWaypoint &departure = plan_.waypoints.front();
    double heading = plan_.runwayHeading >= 0 ? plan_.runwayHeading : departure.course;
    HostAircraft().placeOnGround(departure.lat, departure.lon, departure.altitudeFt, heading);
    HostAircraft().setArrivalElevation(plan_.waypoints.back().altitudeFt);
    HostAircraft().setClock(ServeStartHours, ServeStartMinutes);

    SetGaugeTimeScale(options_.scale);
    gaugeScale_ = options_.scale;
    std::string why;
    fmc_ = LoadHostGauge(fmcPath_, "NavComputer", error);
    panel_ = fmc_ != nullptr ? LoadHostGauge(panelPath_, "GuidancePanel", error) : nullptr;
    if (panel_ != nullptr && !displayPath_.empty() &&
        (display_ = LoadHostGauge(displayPath_, "NavDisplay", error)) == nullptr)
        panel_ = nullptr;
    if (panel_ == nullptr) {
        UnloadGauges();
        return false;
    }
    for (int i = 0; i < SettleFrames; ++i)
        SetupFrame();
    // The new libraries' bitmaps are decoded afresh.
    for (int i = 0; i < Board::GaugeCount; ++i) {
        submitted_[i] = false;
        bitmaps_[i] = std::make_shared<const DecodedBitmaps>();
    }

    record_ = FlightRecord();
    record_.scale = options_.scale;
    time_ = 0.0;
    watch_ = RouteWatch();
    ended_ = paused_ = handFlown_ = autopilotWasOn_ = false;
    nextSample_ = 0.0;
    outcome_.clear();
    message_.clear();
    messageIsError_ = false;
    ++flight_;
    board_.StartTrack(flight_);
    board_.StartRecord();
    handedEvents_ = handedSamples_ = 0;
    originWall_ = Clock::now();
    originSim_ = 0.0;
    clockStart_ = SimulatedClockOn() ? SimulatedClockNow() : 0.0;

    if (options_.exec) {
        if (!SelectFmcPlan(*fmc_, plan_.name, SetupFrame, &why)) {
            Say(why, true);
        } else {
            PressFmcKey(*fmc_, FmcKey::Legs);
            SetupFrame();
            PressFmcKey(*fmc_, FmcKey::Exec);
            PressFmcKey(*fmc_, FmcKey::Prog);
        }
    }
    Publish();
    PublishGauges(true);
    return true;
}

void ServeSession::UnloadGauges()
{
    fmc_ = panel_ = display_ = nullptr;
    UnloadHostGauges();
}

void ServeSession::Close()
{
    UnloadGauges();
    if (madeWorkDir_) {
        std::error_code failed;
        fs::current_path(workDir_.parent_path(), failed);
        fs::remove_all(workDir_, failed);
        madeWorkDir_ = false;
    }
}

void ServeSession::Say(const std::string &text, bool error)
{
    message_ = text;
    messageIsError_ = error;
}
