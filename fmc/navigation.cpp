// The FMC's update cycle before the screen tail: autopilot watch, departure
// check, change test, take-off time and the navigation pass (distance to the
// TO waypoint, waypoint sequencing, guidance, PROGRESS rows). Owns the
// navigation state: PreviousDistance, CommandedCourse, TakeoffTime, LastAta.
#include <cmath>

#include "fmc/flightplan.h"
#include "fmc/guidance.h"
#include "fmc/screen.h"
#include "fmc/variables.h"
#include "host/bounded_text.h"
#include "host/gauge_frame.h"

double PreviousDistance = SEQUENCE_DISTANCE_RESET;
int32_t CommandedCourse = 0;
char TakeoffTime[6] = "";
char LastAta[6] = "";

std::atomic<double> SharedSelectedAltitude{0.0};
std::atomic<double> SharedAircraftAltitude{0.0};

int32_t RoundAway(double x)
{
    return TruncateToInt(x > 0.0 ? x + 0.5 : x - 0.5);
}

int32_t TruncateToInt(double x)
{
    // A value that is no number counts as 0, and values beyond the integer
    // range (no real selection or plan field gives them) are held at its
    // ends instead of being converted out of range.
    if (x != x)
        return 0;
    if (!(x > -2147483648.0))
        return INT32_MIN;
    if (!(x < 2147483647.0))
        return INT32_MAX;
    return (int32_t)x;
}

int32_t CourseToPoint(double deltaLon, double deltaLat, double scale)
{
    int32_t course = RoundAway(navmath::BearingDegrees(deltaLon, deltaLat, scale));
    return course < 0 ? course + 360 : course;
}

void SendEvent(uint32_t event, uint32_t value) { Host()->SendKeyEvent(event, value); }

// The clock stamp and the navigation pass run only on the updates that need
// them; kept out of line, so that every other update's checks stay a few
// instructions with no registers to save.
#define OUT_OF_LINE __attribute__((noinline))

// Clock time as "%02d%02dz".
OUT_OF_LINE static void StampClock(char *out)
{
    TextWriter w = TextWriterStart(out, 6);
    TextWriteInt(&w, TruncateToInt(Value(VAR_CLOCK_HOURS)), 2, true);
    TextWriteInt(&w, TruncateToInt(Value(VAR_CLOCK_MINUTES)), 2, true);
    TextWriteChar(&w, 'z');
}

void EndExec(void)
{
    ExecActive = 0;
    TextCopy(ExecLine, sizeof ExecLine, DashLine);
    SetLine(FMC_BOTTOM_LINE, ExecLine);
    RedrawCounter += 1;
}

// Ends EXEC when the autopilot master drops, and stops both sequencers.
static void AutopilotWatch(void)
{
    HostVariable *master = Var(VAR_AP_MASTER);
    if (master->value == master->previous)
        return;
    master->previous = master->value;
    if (master->value == 0.0) {
        EndExec();
        HeadingStop.store(true);
        VerticalStop.store(true);
    }
}

static bool PassDue(void)
{
    const HostVariable *lat = Var(VAR_LATITUDE);
    const HostVariable *lon = Var(VAR_LONGITUDE);
    const HostVariable *hours = Var(VAR_CLOCK_HOURS);
    const HostVariable *minutes = Var(VAR_CLOCK_MINUTES);
    if (hours->previous != hours->value || minutes->previous != minutes->value)
        return true;
    // Parked or paused, nothing moves: no need to compare the steps.
    if (lat->previous == lat->value && lon->previous == lon->value)
        return false;
    const double lonStep = 3.0763687626008064e-08;
    return TruncateToInt(lat->previous * 0.01) != TruncateToInt(lat->value * 0.01) ||
           TruncateToInt(lon->previous * lonStep) != TruncateToInt(lon->value * lonStep);
}

static void TakeoffTimeStep(void)
{
    double airspeed = Value(VAR_AIRSPEED);
    if (TakeoffTime[0] == '\0' && airspeed > 150.0)
        StampClock(TakeoffTime);
    else if (TakeoffTime[0] != '\0' && airspeed < 100.0)
        TakeoffTime[0] = '\0';
}

// The waypoint is sequenced once the distance grows and the heading fits
// the next leg, or at once when the next leg turns back. Returns false on a
// missing record.
static bool Sequence(double distance)
{
    int32_t a = ActiveWaypointIndex;
    int32_t w = FlightPlan.LastWaypointIndex;
    if (distance <= PreviousDistance) {
        PreviousDistance = distance;
        return true;
    }
    if (a == w)
        return true;
    const char *next = WaypointAt(a + 1);
    if (next == nullptr)
        return false;
    double course = WaypointCourse(next);
    bool headingFits = std::fabs(WrapDegrees(course - Value(VAR_HEADING))) < 30.0;
    bool turnsBack = std::fabs(WrapDegrees(course - CommandedCourse)) > 150.0;
    if (!headingFits && !turnsBack)
        return true;
    if (ExecActive)
        SequencingActions();
    ActiveWaypointIndex = a + 1 <= w ? a + 1 : w;
    StampClock(LastAta);
    PreviousDistance = SEQUENCE_DISTANCE_RESET;
    HeadingStop.store(true);
    return true;
}

// One navigation pass. Returns false when it met a fault (a record it needs
// is missing); the steps already done keep their effect.
OUT_OF_LINE static bool NavigationPass(void)
{
    Var(VAR_LATITUDE)->previous = Value(VAR_LATITUDE);
    Var(VAR_LONGITUDE)->previous = Value(VAR_LONGITUDE);
    Var(VAR_CLOCK_HOURS)->previous = Value(VAR_CLOCK_HOURS);
    Var(VAR_CLOCK_MINUTES)->previous = Value(VAR_CLOCK_MINUTES);

    double latA = AircraftLatitude();
    double lonA = AircraftLongitude();
    const char *to = WaypointAt(ActiveWaypointIndex);
    if (to == nullptr)
        return false;
    double latW = ParseLatitude(to + 46);
    double lonW = ParseLongitude(to + 60);
    double scale = LongitudeScale(latW); // kept for the whole pass
    double deltaLon = 0.0;
    double deltaLat = 0.0;
    double distance = PointDistance(latA, lonA, latW, lonW, scale, &deltaLon, &deltaLat);

    int32_t passed = ActiveWaypointIndex;
    if (!Sequence(distance))
        return false;
    // A sequence moved the TO waypoint on: the guidance steers toward the new
    // one, and its distance, not that of the waypoint just passed, tells
    // whether the route has ended. With the old distance, sequencing the
    // waypoint before the destination would end EXEC and disconnect the
    // autopilot there, however long the last leg.
    if (ActiveWaypointIndex != passed) {
        to = WaypointAt(ActiveWaypointIndex);
        if (to == nullptr)
            return false;
        distance = PointDistance(latA, lonA, ParseLatitude(to + 46), ParseLongitude(to + 60), scale,
                                 &deltaLon, &deltaLat);
    }
    if (ExecActive && !GuidanceSteps(deltaLon, deltaLat, scale, distance))
        return false;
    if (FmcPage == PAGE_PROGRESS) {
        if (!FillProgressRows(latA, lonA, scale))
            return false;
        RedrawCounter += 1;
    }
    return true;
}

void ForgetTrackedDistance(void) { PreviousDistance = SEQUENCE_DISTANCE_RESET; }

void FmcUpdateCycle(void)
{
    AutopilotWatch();
    if (DepartureArmed)
        DepartureCheck();
    bool due = PassDue();
    TakeoffTimeStep();
    // Without a plan there is nothing to navigate (and no fault to show);
    // the last waypoint index may still be that of a plan released by kill.
    bool planLoaded = FlightPlan.blockView.bytes != nullptr;
    if (due && planLoaded && FlightPlan.LastWaypointIndex != 0 && !NavigationPass())
        ShowFault(PROG_FAULT);
}
