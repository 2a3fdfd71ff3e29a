// The FMC's guidance runtime: the navigation state the update cycle keeps,
// EXEC and the autopilot guidance, and the two sequencer threads that step
// the autopilot's knobs. The items shared with the sequencer threads are
// atomics; no lock is taken anywhere.
#pragma once

#include <atomic>
#include <cstdint>

#include "fmc/variables.h"
#include "navmath/plan_geometry.h"

// Navigation state of the update cycle (from library load; a load sets
// ActiveWaypointIndex and forgets PreviousDistance).
extern double PreviousDistance;
extern int32_t CommandedCourse;
extern char TakeoffTime[6];
extern char LastAta[6];

// EXEC and the guidance rules.
extern int32_t ExecActive;
extern int32_t DepartureArmed;
extern double RateFactor;
extern int32_t LastHeadingDelta;

// Shared with the sequencer threads.
extern std::atomic<int32_t> VsSteps;
extern std::atomic<int32_t> SpeedSteps;
extern std::atomic<bool> HeadingStop;
extern std::atomic<bool> VerticalStop;
extern std::atomic<bool> HeadingBusy;
// Copies of the selected altitude (0x6D) and the aircraft altitude (0x49),
// published whole after each refresh for the vertical sequencer.
extern std::atomic<double> SharedSelectedAltitude;
extern std::atomic<double> SharedAircraftAltitude;

#define SEQUENCE_DISTANCE_RESET 99999.0
#define PROG_FAULT "- EXCEPTION   IN         PROG -"

// r(x): rounds halves away from zero, then drops the fraction.
int32_t RoundAway(double x);
// Drops the fraction toward zero; a value that is no number gives 0, and
// values beyond the 32-bit range are held at its ends.
int32_t TruncateToInt(double x);
// The plan geometry the display shares (navmath/plan_geometry.h).
using navmath::LongitudeScale;
using navmath::PointDistance;
using navmath::WrapDegrees;
// The course in whole degrees, 0 to 359, toward a point `deltaLon` and
// `deltaLat` degrees away, with the longitude difference measured in the
// same miles as the distance (`scale`, LongitudeScale of the point's
// latitude), so that a degree of longitude counts less away from the
// equator.
int32_t CourseToPoint(double deltaLon, double deltaLat, double scale);

// A new TO waypoint chosen other than by sequencing (a load, R3 or R4):
// its distance is measured afresh at the next pass, not compared with the
// smallest distance to the one before.
void ForgetTrackedDistance(void);
// The update cycle's work before the screen tail: autopilot watch, departure
// check, change test, take-off time and, when due, the navigation pass.
void FmcUpdateCycle(void);
// Publishes the two altitude values the vertical sequencer reads.
inline void PublishSharedAltitudes(void)
{
    // Relaxed: each value is read alone, as a whole, and publishes no other data.
    SharedSelectedAltitude.store(Value(VAR_SELECTED_ALTITUDE), std::memory_order_relaxed);
    SharedAircraftAltitude.store(Value(VAR_ALTITUDE), std::memory_order_relaxed);
}

// EXEC and guidance.
// The departure transition of an armed departure (DepartureArmed set).
void DepartureCheck(void);
void SequencingActions(void);
// Returns false when a record it needs is missing (the pass then faults).
bool GuidanceSteps(double deltaLon, double deltaLat, double scale, double distance);
// Engages EXEC as install restores it: no click, no counter.
void RestoreExec(void);
void EndExec(void);

// Sequencer threads: started once (PrepareSequencers, or the first hand-over)
// and handed their counts; StopSequencers stops and joins them.
void PrepareSequencers(void);
bool HeadingSequencerRunning(void);
bool VerticalSequencerRunning(void);
void StartHeadingSequencer(int32_t steps);
void StartVerticalSequencer(int32_t steps);
void StopSequencers(void);

// PROGRESS rows, filled by the navigation pass while the page is shown.
// Returns false on a missing record (the pass then reports its fault).
bool FillProgressRows(double latA, double lonA, double scale);
// ETA of record j as "%02d%02dz" into `out` (6 bytes); false when a record
// it needs is missing.
bool EstimatedTime(int32_t j, char *out);
// The clock time of an estimate: LastAta ("HHMMz", or empty for 00:00) plus
// the planned time from the last waypoint passed to the point, plus one
// minute, reduced to a time of day. Written as "%02d%02dz" into `out` (6
// bytes).
void EstimatedClockTime(int32_t lastHours, int32_t lastMinutes, int32_t pointHours,
                        int32_t pointMinutes, const char *lastAta, char *out);

// State file.
void RestoreState(void);
void SaveState(void);

// Sends one key event through the host (any thread).
void SendEvent(uint32_t event, uint32_t value);
