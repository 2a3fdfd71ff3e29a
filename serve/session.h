// The panel side of `simhost serve`: both gauges loaded on the simulated
// aircraft, which stands on the plan's departure; frames paced in wall time
// at the time scale on this one thread, as the simulator runs its panel;
// the requests of the HTTP threads taken between frames; the flight watched
// as `simhost fly` watches it (sequencing, the end of EXEC, the autopilot's
// disconnection, the track once a simulated second); and what the page
// shows published on the board. State: the flight (plan, record, watch,
// pacing), owned by the one ServeSession, touched on the panel thread only.
//
// Pictures: a gauge is drawn again only when its scene (texts, highlights,
// icon states, the pictures it shows) differs from the last one drawn, at
// most PublishEvery, and only while a client has looked at the flight in
// the last WatchWindow, so a server nobody watches draws nothing and a busy
// one costs the panel thread the same whatever the number of clients. The
// drawing and PNG encoding happen on the painter's thread. The flight's
// files are written on the HTTP side from the record's additions, handed
// over at each publish: a download never waits for the panel thread.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

#include "serve/board.h"
#include "serve/mailbox.h"
#include "serve/painter.h"
#include "flight/fly_plan.h"
#include "flight/fly_record.h"
#include "flight/fly_watch.h"
#include "simhost/render.h"

class Gauge;

struct ServeOptions {
    std::string plan;     // a plan file; empty: the first plan of the plan folder
    std::string dir;      // the gauges' folder; empty: a fresh one under the system's temporary folder
    std::string listen = "127.0.0.1:8080";
    std::string gauges;   // the folder of the NavComputer, GuidancePanel and NavDisplay libraries
    double scale = 25.0;  // simulated seconds per wall second
    bool exec = false;    // at each start: load the plan into the FMC and press EXEC, as simhost fly does
    bool allowRemote = false; // --listen may name an address other than a loopback one
};

// The gauges on the page, by their index on the board: the FMC, the
// guidance panel and the navigation display (which may be missing).
enum ServeGauge { ServeFmc = 0, ServePanel = 1, ServeDisplay = 2 };
// Their names in the page's requests, and their picture scales.
constexpr const char *ServeGaugeNames[Board::GaugeCount] = {"fmc", "panel", "display"};
constexpr int ServeGaugeScales[Board::GaugeCount] = {2, 2, 1};
// The simulated clock of day at the start of each flight.
constexpr int ServeStartHours = 12, ServeStartMinutes = 0;
// The time scales the page may ask for.
constexpr double ServeMinScale = 0.1, ServeMaxScale = 1000.0;

// Counters of the frames flown (not those of a pause): the panel thread's
// wall time and its own CPU time inside them.
struct FrameTotals {
    uint64_t frames = 0;
    double wallSeconds = 0.0, cpuSeconds = 0.0;
};

// Puts the time scale where the gauges read it, once, at their first sleep:
// it must be set before they are loaded.
void SetGaugeTimeScale(double scale);

class ServeSession {
public:
    ServeSession(Board &board, Mailbox &mailbox) : board_(board), mailbox_(mailbox), painter_(board) {}

    // Prepares the gauges' folder, finds the libraries and starts the first
    // flight. False, with the reason in `error`, when any of it fails.
    bool Open(const ServeOptions &options, const std::filesystem::path &programDir, std::string *error);
    // Waits until the painter has finished the first picture of each gauge
    // (at most `seconds`), so that the page finds them from its first request.
    void WaitForFirstPictures(double seconds);
    // Flies until `stop` is set, taking requests between frames.
    void Run(const std::atomic<bool> &stop);
    // Kills and unloads both gauges (the FMC writes its state file), and
    // removes the gauges' folder when Open made it.
    void Close();

    // The gauges' folder and its plan folder (the FMC's NavData\FlightPlans).
    // Fixed once Open returns.
    const std::filesystem::path &WorkFolder() const { return workDir_; }
    const std::filesystem::path &PlanFolder() const { return planFolder_; }
    // The plan names the folder lists, sorted: the FMC's own .pln files.
    static std::vector<std::string> ListPlans(const std::filesystem::path &folder);
    // The file of a listed plan name, or an empty path when none has it.
    static std::filesystem::path PlanFile(const std::filesystem::path &folder, const std::string &name);

private:
    using Clock = std::chrono::steady_clock;

    bool StartFlight(std::string *error);
    void UnloadGauges();
    void Handle(Request &request);
    void LoadPlan(const std::string &name);
    bool WriteUpload(std::string *name, const std::string &text);
    void SetScale(double scale);
    void FlyFrame(double step);
    void PauseFrame();
    void Observe();
    void Sample();
    void Publish();
    void PublishPicture(int index);
    void PublishGauges(bool force);
    void PublishPlan();
    void PublishState();
    void Say(const std::string &text, bool error);
    // The gauge at a board index (a ServeGauge); null when none is loaded there.
    Gauge *GaugeAt(int index) const
    {
        return index == ServeFmc ? fmc_ : index == ServePanel ? panel_ : index == ServeDisplay ? display_ : nullptr;
    }

    Board &board_;
    Mailbox &mailbox_;
    ServeOptions options_;
    std::filesystem::path workDir_, planFolder_;
    bool madeWorkDir_ = false;
    std::string fmcPath_, panelPath_, displayPath_; // no display path: no display on this panel
    Gauge *fmc_ = nullptr;
    Gauge *panel_ = nullptr;
    Gauge *display_ = nullptr;

    FlyPlan plan_;
    uint64_t planVersion_ = 0;
    uint64_t flight_ = 0;
    FlightRecord record_;
    double time_ = 0.0;         // simulated seconds since the flight started
    double gaugeScale_ = 1.0;   // the scale the gauges' threads were loaded with
    bool paused_ = false;
    Clock::time_point originWall_; // pacing: wall time at which simulated time was originSim_
    double originSim_ = 0.0;
    double clockStart_ = 0.0;   // the simulated clock (ms) at the flight's start

    // The watch of the flight, as simhost fly keeps it.
    RouteWatch watch_;
    double nextSample_ = 0.0;
    bool ended_ = false;
    bool handFlown_ = false;      // the pilot turned the autopilot off in flight and flies by hand
    bool autopilotWasOn_ = false; // at the last frame
    std::string outcome_;

    // Publishing.
    Clock::time_point nextPublish_;
    Painter painter_;
    Scene shown_[Board::GaugeCount];
    bool submitted_[Board::GaugeCount] = {}; // a scene of this flight's gauge went to the painter
    // The bitmaps decoded so far, per gauge, with the copy of what a gauge
    // drew itself as last submitted.
    std::shared_ptr<const DecodedBitmaps> bitmaps_[Board::GaugeCount];
    int size_[Board::GaugeCount][2] = {};   // gauge pixels: width, height
    std::string areasShown_;
    uint64_t gaugesVersion_ = 0;
    size_t handedEvents_ = 0, handedSamples_ = 0; // of the record, handed to the board for the files
    std::string message_;
    bool messageIsError_ = false;
    FrameTotals totals_;
};
