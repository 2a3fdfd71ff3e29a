// EXEC and the autopilot guidance: the EXEC key, the departure transition,
// the actions at a waypoint sequence and the guidance steps of each
// navigation pass, which hand heading, speed, vertical-speed and altitude
// step counts to the sequencers. Owns ExecActive, DepartureArmed, RateFactor
// and LastHeadingDelta.
#include <cmath>

#include "fmc/flightplan.h"
#include "fmc/guidance.h"
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "fmc/variables.h"
#include "host/bounded_text.h"
#include "sound/sound_player.h"

int32_t ExecActive = 0;
int32_t DepartureArmed = 0;
double RateFactor = 1.0;
int32_t LastHeadingDelta = 0;

// Key events of the guidance.
enum : uint32_t {
    EVENT_AP_MASTER = 0x1002C,
    EVENT_AUTOTHROTTLE = 0x10144,
    EVENT_DEPARTURE_FIRST = 0x10110,
    EVENT_DEPARTURE_SECOND = 0x1010F,
    EVENT_VS_UP = 0x10166,
    EVENT_VS_DOWN = 0x10167,
    EVENT_SPEED_RULE = 0x1003D,
    EVENT_OVERSPEED = 0x10240,
    EVENT_RATE_VALUE = 0x100FA
};
static const uint32_t ClimbGroup[] = {0x10241, 0x101AB, 0x101B0, 0x101B5, 0x101BA};

static void SendClimbGroup(void)
{
    for (uint32_t event : ClimbGroup)
        SendEvent(event, 0);
}

// Feet of the plan in the altitude display unit.
static double FeetToDisplay(double feet) { return feet * 0.3048 / AltitudeUnitFactor; }

// Turns the autopilot master and autothrottle on where they are off, and
// arms the departure transition.
static void EngageGuidance(void)
{
    ExecActive = 1;
    TextCopy(ExecLine, sizeof ExecLine, ExecEngagedLine);
    SetLine(FMC_BOTTOM_LINE, ExecLine);
    if (Value(VAR_AP_MASTER) == 0.0)
        SendEvent(EVENT_AP_MASTER, 0);
    if (Value(VAR_AUTOTHROTTLE) == 0.0)
        SendEvent(EVENT_AUTOTHROTTLE, 0);
    DepartureArmed = 1;
    PrepareSequencers(); // the threads then wait for work for the rest of the flight
}

int GAUGE_CALL EngageExec(void *point, uint32_t flags)
{
    (void)point;
    (void)flags;
    PlayClick(FMC_CLICK_SOUND);
    EngageGuidance();
    // The next update then runs a navigation pass.
    Var(VAR_LATITUDE)->previous = 0.0;
    Var(VAR_LONGITUDE)->previous = 0.0;
    RedrawCounter += 1;
    return 0;
}

void RestoreExec(void) { EngageGuidance(); }

// Called by the update cycle only while the departure is armed.
void DepartureCheck(void)
{
    if (Value(VAR_DEPARTURE_GATE) != 0.0)
        return;
    const char *to = WaypointAt(ActiveWaypointIndex);
    if (to == nullptr)
        return;
    if (FeetToDisplay(WaypointAltitude(to)) - 200.0 < Value(VAR_SELECTED_ALTITUDE)) {
        DepartureArmed = 0;
        SendEvent(EVENT_DEPARTURE_FIRST, 0);
        SendEvent(EVENT_DEPARTURE_SECOND, 0);
    }
}

void SequencingActions(void)
{
    const char *to = WaypointAt(ActiveWaypointIndex);
    double planned = to != nullptr ? WaypointAltitude(to) : 0.0;
    double feet = Value(VAR_ALTITUDE) * 3.280839895013123;
    if (std::fabs(feet - planned) > 1000.0 && RateFactor == 1.0) {
        if (Value(VAR_SELECTED_VS) > 0.0) {
            RateFactor = 1.1;
            SendClimbGroup();
        } else {
            RateFactor = 1.5;
            SendEvent(EVENT_RATE_VALUE, 8000);
        }
        SendEvent(EVENT_VS_UP, 0);
    } else {
        RateFactor = 1.0;
        SendEvent(EVENT_OVERSPEED, 0);
        SendEvent(EVENT_RATE_VALUE, 0);
    }
}

static void SpeedRules(void)
{
    const AircraftPerformanceRecord &plan = FlightPlan.AircraftPerformance;
    double vs = Value(VAR_SELECTED_VS);
    double flag = Value(VAR_GUIDANCE_FLAG);
    double selectedSpeed = Value(VAR_SELECTED_SPEED);
    double airspeed = Value(VAR_AIRSPEED);
    if (flag != 0.0 && vs > 0.0 && RateFactor != 1.0) {
        RateFactor = 1.0;
        SendEvent(EVENT_VS_DOWN, 0);
    }
    if (!DepartureArmed && (selectedSpeed - 10.0 > airspeed || flag != 0.0)) {
        if (vs > 0.0) {
            SendClimbGroup();
        } else if (vs < 0.0) {
            SendEvent(EVENT_RATE_VALUE, 0);
            SendEvent(EVENT_SPEED_RULE, 0);
        } else if (flag != 0.0) {
            SendEvent(EVENT_SPEED_RULE, 0);
        }
    }
    if (plan.climbSpeed - 10.0 < selectedSpeed && selectedSpeed + 10.0 < airspeed &&
        Value(VAR_SPEED_HOLD) == 0.0)
        SendEvent(EVENT_OVERSPEED, 0);
}

// Adds whole degrees to a course, held to the 32-bit range: a variable
// read as an absurd value must not overflow the course.
static int32_t AddDegrees(int32_t course, int32_t degrees)
{
    int64_t sum = (int64_t)course + degrees;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : (int32_t)sum;
}

// The course to steer; near the destination EXEC ends. False on a missing
// record.
static bool CommandCourse(double deltaLon, double deltaLat, double scale, double distance)
{
    int32_t a = ActiveWaypointIndex;
    if (distance > 3.0) {
        CommandedCourse = CourseToPoint(deltaLon, deltaLat, scale);
    } else if (a != FlightPlan.LastWaypointIndex) {
        const char *next = WaypointAt(a + 1);
        if (next == nullptr)
            return false;
        CommandedCourse = WaypointCourse(next);
    } else {
        const char *to = WaypointAt(a);
        if (to == nullptr)
            return false;
        CommandedCourse = WaypointCourse(to);
        EndExec();
        if (Value(VAR_AP_MASTER) != 0.0)
            SendEvent(EVENT_AP_MASTER, 0);
    }
    // From the plan's course frame into the autopilot's heading frame.
    CommandedCourse =
        AddDegrees(CommandedCourse, RoundAway(Value(VAR_AP_HEADING_FRAME) - Value(VAR_HEADING)));
    return true;
}

// Heading steps toward the commanded course, the short way round: 350 to 10
// is 20 steps up, not 340 down. Differences of a turn or more (only from
// selections outside 0 to 360) are reduced by whole turns first.
static int32_t HeadingDelta(void)
{
    int64_t delta = (int64_t)CommandedCourse - RoundAway(Value(VAR_SELECTED_HEADING));
    delta %= 360;
    if (delta > 180)
        delta -= 360;
    if (delta < -180)
        delta += 360;
    return (int32_t)delta;
}

static void HeadingSteps(void)
{
    int32_t delta = HeadingDelta();
    if (delta == 0)
        return;
    if (!HeadingSequencerRunning()) {
        LastHeadingDelta = delta;
        VerticalStop.store(true);
        StartHeadingSequencer(delta);
    } else if (std::abs(delta) < std::abs(LastHeadingDelta) ||
               (int64_t)LastHeadingDelta * delta < 0) {
        HeadingStop.store(true); // a later pass starts a new one with what remains
    }
}

// Vertical-speed and speed step counts toward the plan, stored for the
// vertical sequencer and returned in `vsSteps` and `speedSteps`. False on a
// missing record.
static bool VerticalTargets(int32_t *vsSteps, int32_t *speedSteps)
{
    const AircraftPerformanceRecord &plan = FlightPlan.AircraftPerformance;
    double selectedAltitude = Value(VAR_SELECTED_ALTITUDE);
    double gap = selectedAltitude - Value(VAR_ALTITUDE) / AltitudeUnitFactor;
    int64_t speed = RoundAway(Value(VAR_SELECTED_SPEED));
    int32_t selectedVs = RoundAway(Value(VAR_SELECTED_VS));
    double cruise = FeetToDisplay(plan.cruiseAltitude);
    int32_t vs = 0;
    int64_t target = 0;
    if (gap > 500.0) {
        vs = TruncateToInt(FeetToDisplay(plan.climbRate) * RateFactor - selectedVs) / 100;
        target = plan.climbSpeed;
    } else if (gap < -500.0) {
        vs = TruncateToInt(FeetToDisplay(plan.descentRate) * RateFactor + selectedVs) / -100;
        target = plan.descentSpeed;
    } else {
        bool atCruise = std::fabs(gap) < 500.0 && std::fabs(selectedAltitude - cruise) < 500.0;
        target = atCruise ? plan.cruiseSpeed : plan.descentSpeed;
    }
    int64_t steps = (target - speed) / 10;
    if (selectedAltitude > cruise - 100.0) {
        steps = (plan.cruiseSpeed - speed) / 10;
        int32_t a = ActiveWaypointIndex;
        if (a < FlightPlan.LastWaypointIndex) {
            const char *next = WaypointAt(a + 1);
            if (next == nullptr)
                return false;
            if (WaypointAltitude(next) < (int64_t)plan.cruiseAltitude - 100) {
                int64_t middle = ((int64_t)plan.descentSpeed + plan.cruiseSpeed) / 2;
                steps = (middle - speed) / 10;
            }
        }
    }
    *vsSteps = vs;
    *speedSteps = (int32_t)steps; // within 32 bits: a difference of two 32-bit values over 10
    // Relaxed: each count is read alone; a sequencer handed its work sees
    // them through the hand-over's own release and acquire.
    VsSteps.store(vs, std::memory_order_relaxed);
    SpeedSteps.store(*speedSteps, std::memory_order_relaxed);
    return true;
}

bool GuidanceSteps(double deltaLon, double deltaLat, double scale, double distance)
{
    SpeedRules();
    if (!CommandCourse(deltaLon, deltaLat, scale, distance))
        return false;
    HeadingSteps();
    // The counts as this pass found them: a running vertical sequencer may
    // already be counting the stored ones down.
    int32_t vsSteps = 0;
    int32_t speedSteps = 0;
    if (!VerticalTargets(&vsSteps, &speedSteps))
        return false;
    const char *to = WaypointAt(ActiveWaypointIndex);
    if (to == nullptr)
        return false;
    // The target is one foot lower while vertical-speed steps are due.
    double lower = vsSteps != 0 ? 1.0 : 0.0;
    int32_t altitudeSteps = RoundAway(
        (FeetToDisplay(WaypointAltitude(to) - lower) - Value(VAR_SELECTED_ALTITUDE)) * 0.01);
    if ((altitudeSteps != 0 || vsSteps != 0 || speedSteps != 0) && !VerticalSequencerRunning())
        StartVerticalSequencer(altitudeSteps);
    return true;
}
