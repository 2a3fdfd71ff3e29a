// What `simhost fly` records of a flight: the track sampled once a
// simulated second, every key event with the time it was applied and
// whether the aircraft acts on it, the waypoints as the FMC sequenced them,
// and where EXEC ended and the autopilot disconnected; and the writers of
// the key-event log and the track CSV. State: one FlightRecord per flight.
#pragma once

#include <string>
#include <vector>

#include "flight/aircraft.h"

struct TrackSample {
    double time = 0.0; // simulated seconds since EXEC
    double lat = 0.0, lon = 0.0, altitudeFt = 0.0, speedKt = 0.0, heading = 0.0, vsFpm = 0.0;
    double trueAirspeedKt = 0.0, groundSpeedKt = 0.0, trackDeg = 0.0, mach = 0.0;
    bool onGround = false;
    double selectedHeading = 0.0, selectedAltitude = 0.0, selectedVs = 0.0, selectedSpeed = 0.0;
    bool autopilot = false, autothrottle = false, headingMode = false, altitudeHold = false;
    const char *phase = "";
    int to = 0; // the FMC's TO waypoint
};

struct LoggedEvent {
    double time;
    AppliedEvent applied;
};

// A waypoint as the FMC sequenced it (its TO waypoint moved on from it).
struct SequencedWaypoint {
    int index;      // the plan's record
    bool inOrder;   // it was the TO waypoint when sequenced, the one after the one before
    double time;
    double lat, lon;
};

struct FlightMoment {
    bool happened = false;
    double time = 0.0;
    double lat = 0.0, lon = 0.0, altitudeFt = 0.0;
    double speedKt = 0.0; // indicated
};

// A stretch of the flight in which the aircraft asked for (or flew) more
// than its limits: from when to when, and how far past at most.
struct OverspeedEpisode {
    double start = 0.0, end = 0.0;  // simulated seconds since EXEC
    double largestKt = 0.0;         // the largest excess over the limit, knots indicated
    double largestMach = 0.0;       // the Mach number asked for then
    double altitudeFt = 0.0, limitKt = 0.0;
};

// A setting the pilot changed on the panel without a key event (the
// display's selectors), with what the settings block holds after it.
struct PanelSetting {
    double time;
    std::string what;
};

struct FlightRecord {
    double scale = 1.0;
    bool simulatedClock = false; // flown on simhost's simulated clock
    std::vector<TrackSample> track;
    std::vector<LoggedEvent> events;
    std::vector<PanelSetting> settings;
    std::vector<SequencedWaypoint> sequenced;
    FlightMoment execEnded, autopilotOff;
    double windFromDeg = 0.0, windKt = 0.0; // the wind of the flight; 0 kt: calm
    std::vector<OverspeedEpisode> overspeeds;
    std::string fmcFault; // the first fault report the FMC showed, and when
    double simulatedSeconds = 0.0; // from EXEC to the end
    double wallSeconds = 0.0;
    double largestLagSeconds = 0.0; // simulated seconds the host fell behind the time scale
    double largestLagAt = 0.0;
    bool timedOut = false;
    bool interrupted = false; // ended early by Ctrl-C or SIGTERM
};

// "hh:mm:ss" of simulated seconds.
std::string ClockText(double seconds);

// One line per key event: time, number, value, the thread it came from
// (panel, or sequencer 1, 2, ...), what it does, and "not modelled" for an
// event the aircraft does not act on; and, in time order among them, a line
// per overspeed (how long, how far past the limit) and the panel settings
// as "click". The file is replaced whole; false, with the reason in `why`
// when given, when it cannot be written (the file there is then as it was).
bool WriteEventLog(const std::string &path, const FlightRecord &record, std::string *why = nullptr);

// The track as CSV with a header line (speed_kt is the indicated airspeed;
// true airspeed, ground speed, track and Mach follow at the end), written
// as the event log is.
bool WriteTrackCsv(const std::string &path, const FlightRecord &record, std::string *why = nullptr);

// The two files' header lines, and the line of one event or sample, for a
// writer that adds to them as the flight goes on.
std::string EventLogHeader();
std::string EventLogLine(const LoggedEvent &event);
std::string TrackCsvHeader();
std::string TrackCsvLine(const TrackSample &sample);
