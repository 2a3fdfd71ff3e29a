// The simulated aircraft on its own, over a plain table of variables: knob
// step sizes, the events it does not act on, the take-off, the autopilot's
// turns, climbs, captures and speeds, movement, the clock, and a variable
// changed from outside taken as the aircraft's state.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "flight/flight_model.h"

namespace {

using namespace simhost;

struct Aircraft {
    std::map<uint32_t, double> vars;
    FlightModel model{{[this](uint32_t t) { return vars.count(t) ? vars.at(t) : 0.0; },
                       [this](uint32_t t, double v) { vars[t] = v; }}};
    double &operator[](uint32_t t) { return vars[t]; }
    void fly(double seconds, double frame = 1.0 / 18.0)
    {
        for (double t = 0.0; t < seconds - 1e-9; t += frame)
            model.step(frame);
    }
    // Airborne at 10000 ft over the equator, heading north at 250 kt, the
    // autopilot and autothrottle engaged in heading mode and altitude hold
    // with the selections on the present state; the field it left lies at
    // `groundFt`.
    void cruise(double groundFt = 0.0)
    {
        model.placeOnGround(0.0, 0.0, groundFt, 0.0);
        vars[token::OnGround] = 0.0;
        vars[token::Altitude] = 10000.0 * 0.3048;
        vars[token::Airspeed] = 250.0;
        vars[token::SelectedSpeed] = 250.0;
        vars[token::SelectedAltitude] = 10000.0;
        for (uint32_t t : {token::ApMaster, token::Autothrottle, token::HeadingMode, token::AltitudeHold})
            vars[t] = 1.0;
    }
};

struct KnobCase {
    uint32_t event;
    uint32_t token;
    double before, after;
};

TEST(FlightModel, KnobStepsAreSizedAsTheGuidanceCountsThem)
{
    const KnobCase cases[] = {
        {0x10157, token::SelectedHeading, 359.0, 0.0},  {0x10158, token::SelectedHeading, 0.0, 359.0},
        {0x10164, token::SelectedAltitude, 5000, 5100}, {0x10165, token::SelectedAltitude, 5000, 4900},
        {0x10165, token::SelectedAltitude, 0, 0},       {0x10166, token::SelectedVs, -100, 0},
        {0x10167, token::SelectedVs, 0, -100},          {0x10168, token::SelectedSpeed, 250, 260},
        {0x10169, token::SelectedSpeed, 250, 240},      {0x10169, token::SelectedSpeed, 0, 0},
        {0x1007F, token::CourseSelected, 359, 0},       {0x1007E, token::CourseSelected, 10, 9},
    };
    for (const KnobCase &c : cases) {
        Aircraft a;
        a[c.token] = c.before;
        EXPECT_TRUE(a.model.keyEvent(c.event, 0)) << std::hex << c.event;
        EXPECT_DOUBLE_EQ(a[c.token], c.after) << std::hex << c.event;
    }
    // Metric units: an altitude step is 100 of the display unit, metres.
    Aircraft metric;
    metric[token::Units] = 2.0;
    metric[token::SelectedAltitude] = 3000.0;
    metric.model.keyEvent(0x10164, 0);
    EXPECT_DOUBLE_EQ(metric[token::SelectedAltitude], 3100.0);
}

TEST(FlightModel, ModeAndLevelOffEvents)
{
    Aircraft a;
    a.model.keyEvent(0x1002C, 0); // the autopilot engages in heading mode
    EXPECT_EQ(a[token::ApMaster], 1.0);
    EXPECT_EQ(a[token::HeadingMode], 1.0);
    a.model.keyEvent(0x10106, 0); // HDG button: heading mode off
    a.model.keyEvent(0x100C1, 0); // NAV on
    a.model.keyEvent(0x1002C, 0);
    a.model.keyEvent(0x1002C, 0); // engaging again with NAV on leaves heading mode off
    EXPECT_EQ(a[token::ApMaster], 1.0);
    EXPECT_EQ(a[token::HeadingMode], 0.0);
    a.model.keyEvent(0x10110, 0); // the departure transition
    a.model.keyEvent(0x1010F, 0);
    EXPECT_EQ(a[token::AltitudeHold], 1.0);
    EXPECT_EQ(a[token::HeadingMode], 1.0);
    a.model.keyEvent(0x10240, 0);
    EXPECT_EQ(a[token::SpeedHold], 1.0);
    a.model.keyEvent(0x10241, 0);
    EXPECT_EQ(a[token::SpeedHold], 0.0);
    a.model.keyEvent(0x1024C, 4100); // level off, feet
    EXPECT_EQ(a[token::SelectedAltitude], 4100.0);
    a[token::Units] = 2.0;
    a.model.keyEvent(0x101F3, 1300); // level off, metres shown as metres
    EXPECT_EQ(a[token::SelectedAltitude], 1300.0);
}

TEST(FlightModel, EventsItDoesNotModelChangeNothing)
{
    for (uint32_t event : {0x1003Du, 0x101B5u, 0x101BAu, 0x12345u}) {
        Aircraft a;
        a.model.placeOnGround(10.0, 20.0, 500.0, 90.0);
        auto before = a.vars;
        EXPECT_FALSE(a.model.keyEvent(event, 7)) << std::hex << event;
        EXPECT_EQ(a.vars, before) << std::hex << event;
    }
    EXPECT_STREQ(KeyEventName(0x10157), "heading knob up");
    EXPECT_EQ(KeyEventName(0x12345), nullptr);
}

TEST(FlightModel, TakeOffRollLiftsOffAtRotationSpeed)
{
    Aircraft a;
    a.model.placeOnGround(33.9425, -118.408, 125.0, 263.0);
    a.model.keyEvent(0x1002C, 0); // the autopilot, in heading mode
    a[token::SelectedHeading] = 180.0;
    a.fly(10.0);
    EXPECT_EQ(a[token::Airspeed], 0.0); // no thrust without the autothrottle
    a.model.keyEvent(0x10144, 0);
    a.fly(37.0); // 4 kt/s: 148 kt
    EXPECT_EQ(a[token::OnGround], 1.0);
    EXPECT_NEAR(a[token::Airspeed], 148.0, 0.5);
    EXPECT_EQ(a[token::Altitude], 125.0 * 0.3048);
    EXPECT_STREQ(a.model.phase(), "take-off roll");
    EXPECT_EQ(a[token::Heading], 263.0); // no steering on the runway
    a.fly(1.0);
    EXPECT_EQ(a[token::OnGround], 0.0);
    a.fly(5.0);
    EXPECT_LT(a.model.altitudeFeet(), 125.0 + 400.0);
    EXPECT_EQ(a[token::Heading], 263.0); // nor below 400 ft
    a.fly(30.0);
    EXPECT_STREQ(a.model.phase(), "take-off");
    EXPECT_NEAR(a.model.verticalSpeed(), 2500.0, 1.0);
    EXPECT_GT(a.model.altitudeFeet(), 125.0 + 1000.0);
    EXPECT_LT(a[token::Heading], 263.0); // turning toward the selection
    EXPECT_EQ(a[token::StallWarning], 0.0);
}

TEST(FlightModel, HeadingModeTurnsAtARealisticRateAndCapturesExactly)
{
    Aircraft a;
    a.cruise();
    a[token::SelectedHeading] = 90.0;
    double previous = 0.0, fastest = 0.0, highest = 0.0;
    for (int i = 0; i < 60 * 18; ++i) {
        a.model.step(1.0 / 18.0);
        double turned = std::remainder(a[token::Heading] - previous, 360.0);
        fastest = std::max(fastest, turned * 18.0);
        highest = std::max(highest, std::remainder(a[token::Heading], 360.0));
        previous = a[token::Heading];
    }
    EXPECT_LE(fastest, 2.5 + 1e-9);
    EXPECT_GT(fastest, 2.4);
    EXPECT_LE(highest, 90.0); // no overshoot
    EXPECT_EQ(a[token::Heading], 90.0);
    EXPECT_EQ(a[token::HeadingApFrame], 90.0);
    // Without heading mode the wings stay level.
    a[token::HeadingMode] = 0.0;
    a[token::SelectedHeading] = 180.0;
    a.fly(10.0);
    EXPECT_EQ(a[token::Heading], 90.0);
}

struct ClimbCase {
    double selectedVs;  // feet per minute
    double targetFt;
    double rate;        // feet per minute flown between the altitudes
};

TEST(FlightModel, AltitudeHoldClimbsOrDescendsAtTheSelectedRateAndCaptures)
{
    const ClimbCase cases[] = {
        {2000.0, 20000.0, 2000.0}, // climb at the selection
        {0.0, 20000.0, 1800.0},    // no selection: the default rate
        {300.0, 20000.0, 1800.0},  // too small to fly: the default rate
        {1500.0, 2000.0, 1800.0},  // pointing away from the target: the default rate
        {-2500.0, 2000.0, 2500.0}, // descent at the selection
    };
    for (const ClimbCase &c : cases) {
        Aircraft a;
        a.cruise();
        a[token::SelectedVs] = c.selectedVs;
        a[token::SelectedAltitude] = c.targetFt;
        a.fly(20.0); // settled at the rate
        double start = a.model.altitudeFeet();
        a.fly(60.0);
        EXPECT_NEAR(std::fabs(a.model.altitudeFeet() - start), c.rate, 1.0) << c.selectedVs;
        a.fly(600.0);
        EXPECT_EQ(a.model.altitudeFeet(), c.targetFt) << c.selectedVs;
        EXPECT_EQ(a.model.verticalSpeed(), 0.0);
        EXPECT_STREQ(a.model.phase(), "cruise");
    }
}

// No terrain: in flight the floor is the lower of the departure's and the
// arrival's elevation, so that a flight from a high field descends to a low
// one; without an arrival the departure's elevation holds throughout.
TEST(FlightModel, DescentFromAHighFieldReachesTheArrivalElevation)
{
    struct Case {
        bool arrivalKnown;
        double arrivalFt, endFt;
    } cases[] = {{true, 100.0, 100.0}, {true, 9000.0, 5000.0}, {false, 0.0, 5000.0}};
    for (const Case &c : cases) {
        Aircraft a;
        a.cruise(5000.0);
        if (c.arrivalKnown)
            a.model.setArrivalElevation(c.arrivalFt);
        a[token::Altitude] = 6000.0 * 0.3048;
        a[token::SelectedAltitude] = 0.0;
        a.fly(600.0);
        EXPECT_NEAR(a.model.altitudeFeet(), c.endFt, 1.0) << c.arrivalFt;
    }
}

TEST(FlightModel, AutothrottleFliesTheSelectedSpeed)
{
    Aircraft a;
    a.cruise();
    a[token::SelectedSpeed] = 280.0;
    a.fly(10.0);
    EXPECT_NEAR(a[token::Airspeed], 265.0, 0.01); // 1.5 kt/s
    a.fly(20.0);
    EXPECT_EQ(a[token::Airspeed], 280.0);
    a[token::SelectedSpeed] = 100.0; // never below the minimum flying speed
    a.fly(200.0);
    EXPECT_EQ(a[token::Airspeed], MinimumFlyingSpeed);
    a[token::Autothrottle] = 0.0; // without the autothrottle the speed is held
    a[token::SelectedSpeed] = 300.0;
    a.fly(10.0);
    EXPECT_EQ(a[token::Airspeed], MinimumFlyingSpeed);
}

TEST(FlightModel, MovesAlongItsHeadingAtItsSpeed)
{
    Aircraft a;
    a.cruise();
    a[token::Altitude] = 0.0; // at sea level the true airspeed is the indicated one
    a[token::SelectedAltitude] = 0.0;
    a[token::Airspeed] = a[token::SelectedSpeed] = 300.0;
    a.fly(72.0); // 6 NM north
    EXPECT_NEAR(a.model.latitude(), 0.1, 1e-6);
    EXPECT_NEAR(a[token::Latitude] * LatitudeUnit, 0.1, 1e-6);
    a[token::SelectedHeading] = 270.0;
    a[token::Heading] = a[token::HeadingApFrame] = 270.0;
    a.fly(72.0); // 6 NM west, across the 180 degree meridian when started there
    EXPECT_NEAR(a.model.longitude(), -0.1, 1e-4);
    // Longitude is served in [0, 360) degrees.
    EXPECT_NEAR(a[token::Longitude] * LongitudeUnit, 359.9, 1e-4);
}

// The airspeed is indicated: the true airspeed grows with altitude, and the
// wind adds to it over the ground. In the standard atmosphere 250 kt
// indicated at 10,000 ft is 288.7 kt true.
TEST(FlightModel, FliesIndicatedAirspeedThroughTheAirAndTheWind)
{
    struct Case {
        double windFrom, windKt, heading;
        double groundSpeed, track;
    };
    const double tas = 288.7;
    const Case cases[] = {
        {0, 0, 0, tas, 0},
        {0, 50, 0, tas - 50, 0},        // on the nose
        {180, 50, 0, tas + 50, 0},      // from behind
        {270, 50, 0, std::hypot(tas, 50.0), std::atan2(50.0, tas) * 180.0 / M_PI}, // from the left: drift right
        {90, 40, 90, tas - 40, 90},
    };
    for (const Case &c : cases) {
        Aircraft a;
        a.cruise();
        a[token::Heading] = a[token::HeadingApFrame] = a[token::SelectedHeading] = c.heading;
        a[token::WindDirection] = c.windFrom;
        a[token::WindSpeed] = c.windKt;
        a.fly(60.0);
        EXPECT_DOUBLE_EQ(a[token::Airspeed], 250.0);
        EXPECT_NEAR(a.model.trueAirspeed(), tas, 0.5);
        EXPECT_NEAR(a[display_token::TrueAirspeed], a.model.trueAirspeed(), 1e-9);
        EXPECT_NEAR(a.model.groundSpeed(), c.groundSpeed, 0.5) << c.windFrom << "/" << c.windKt;
        EXPECT_NEAR(a[display_token::GroundSpeed], a.model.groundSpeed(), 1e-9);
        EXPECT_NEAR(a.model.groundTrack(), c.track, 0.1) << c.windFrom << "/" << c.windKt;
        // A minute over the ground at that speed and track.
        double north = a.model.latitude() * 60.0;
        double east = a.model.longitude() * 60.0;
        EXPECT_NEAR(std::hypot(north, east), c.groundSpeed / 60.0, 0.01);
    }
}

// An A320 flies at most 350 kt indicated and Mach 0.82: a selection past
// them flies the limit, and the time asked past it is an overspeed, with
// how far past.
TEST(FlightModel, NeverFliesPastItsLimits)
{
    Aircraft a;
    a.cruise();
    a[token::Altitude] = 35000.0 * 0.3048;
    a[token::SelectedAltitude] = 35000.0;
    double limit = SpeedLimitAt(35000.0);
    EXPECT_NEAR(limit, 279.5, 1.0); // Mach 0.82 at FL350
    a[token::Airspeed] = limit - 10.0;
    a[token::SelectedSpeed] = 450.0;
    a.fly(60.0);
    EXPECT_NEAR(a[token::Airspeed], limit, 1e-6);
    EXPECT_NEAR(a.model.mach(), 0.82, 1e-3);
    const Overspeed &o = a.model.overspeed();
    EXPECT_TRUE(o.now);
    EXPECT_NEAR(o.seconds, 60.0, 0.1);
    EXPECT_NEAR(o.largestKt, 450.0 - limit, 0.5);
    EXPECT_NEAR(o.largestAtFt, 35000.0, 1.0);
    // Mach 0.78, the usual cruise, is within the limits.
    a.model.keyEvent(0x1017B, 0);
    a[token::SelectedMach] = 0.78;
    a.fly(60.0);
    EXPECT_NEAR(a.model.mach(), 0.78, 1e-3);
    EXPECT_FALSE(a.model.overspeed().now);
    EXPECT_NEAR(a.model.overspeed().seconds, 60.0, 0.1);
    // Low down the limit is 350 kt; a speed set past it comes back to it.
    Aircraft low;
    low.cruise();
    EXPECT_DOUBLE_EQ(SpeedLimitAt(10000.0), MaxOperatingSpeed);
    low[token::Airspeed] = low[token::SelectedSpeed] = 380.0;
    low.fly(10.0);
    EXPECT_NEAR(low[token::Airspeed], 368.0, 0.01);
    EXPECT_NEAR(low.model.overspeed().largestKt, 30.0, 0.01);
}

// Over the pole the aircraft flies on, down the far side's meridian, its
// heading turned with its track; it never stops at a latitude.
TEST(FlightModel, FliesOverThePole)
{
    Aircraft a;
    a.cruise();
    a[token::Altitude] = 0.0;
    a[token::SelectedAltitude] = 0.0;
    a[token::Airspeed] = a[token::SelectedSpeed] = 300.0;
    a[token::Latitude] = 89.95 / LatitudeUnit;
    a[token::Longitude] = 10.0 / LongitudeUnit;
    a.fly(72.0); // 6 NM: 3 to the pole and 3 beyond it
    EXPECT_NEAR(a.model.latitude(), 89.95, 1e-3);
    EXPECT_NEAR(a.model.longitude(), -170.0, 1e-3);
    EXPECT_NEAR(a[token::Heading], 180.0, 1e-3);
    a.fly(60.0);
    EXPECT_NEAR(a.model.latitude(), 89.95 - 5.0 / 60.0, 1e-3);
}

TEST(FlightModel, ClockRunsWithSimulatedTime)
{
    Aircraft a;
    a.model.placeOnGround(0.0, 0.0, 0.0, 0.0);
    a.model.setClock(23, 59);
    a.fly(59.0, 0.5);
    EXPECT_EQ(a[token::ClockHours], 23.0);
    EXPECT_EQ(a[token::ClockMinutes], 59.0);
    EXPECT_EQ(a[token::ClockSeconds], 59.0);
    a.fly(2.0, 0.5);
    EXPECT_EQ(a[token::ClockHours], 0.0);
    EXPECT_EQ(a[token::ClockMinutes], 0.0);
    // A clock set from outside is taken, and runs on from there.
    a[token::ClockHours] = 9.0;
    a[token::ClockMinutes] = 5.0;
    a.fly(60.0, 0.5);
    EXPECT_EQ(a[token::ClockHours], 9.0);
    EXPECT_EQ(a[token::ClockMinutes], 6.0);
}

TEST(FlightModel, AVariableSetFromOutsideBecomesTheAircraftsState)
{
    Aircraft a;
    a.cruise();
    a[token::Latitude] = 45.0 / LatitudeUnit;
    a.fly(1.0);
    EXPECT_NEAR(a.model.latitude(), 45.0, 0.01);
    a[token::Altitude] = 3000.0 * 0.3048; // the capture starts from there
    a.fly(1.0);
    EXPECT_LT(a.model.altitudeFeet(), 3100.0);
    EXPECT_GT(a.model.verticalSpeed(), 0.0);
}

TEST(FlightModel, StallWarningBelowTheWarningSpeedInFlight)
{
    Aircraft a;
    a.cruise();
    a[token::Autothrottle] = 0.0;
    a[token::Airspeed] = 130.0;
    a.fly(0.1);
    EXPECT_EQ(a[token::StallWarning], 1.0);
    a[token::OnGround] = 1.0;
    a.fly(0.1);
    EXPECT_EQ(a[token::StallWarning], 0.0);
}

} // namespace

// The autopilot turned off in a climb hands the aircraft to the pilot, who
// levels off and holds heading, altitude and speed; engaged again, the
// autopilot climbs on to the selected altitude. The same in the take-off
// climb.
TEST(FlightModel, AutopilotOffInAClimbLevelsOffAndHolds)
{
    Aircraft a;
    a.cruise();
    a[token::SelectedAltitude] = 20000.0;
    a.fly(30.0);
    ASSERT_GT(a.model.verticalSpeed(), 1000.0);
    a.model.keyEvent(0x1002C, 0); // AP off
    a.fly(30.0);
    double level = a.model.altitudeFeet(), heading = a[token::Heading], speed = a[token::Airspeed];
    EXPECT_EQ(a.model.verticalSpeed(), 0.0);
    a.fly(300.0);
    EXPECT_EQ(a.model.altitudeFeet(), level);
    EXPECT_EQ(a[token::Heading], heading);
    EXPECT_EQ(a[token::Airspeed], speed);
    a.model.keyEvent(0x1002C, 0); // AP on
    a.fly(30.0);
    EXPECT_GT(a.model.altitudeFeet(), level + 300.0);

    Aircraft t;
    t.model.placeOnGround(0.0, 0.0, 0.0, 90.0);
    t[token::ApMaster] = 1.0;
    t.model.keyEvent(0x10144, 0); // A/THR: the take-off roll
    t.fly(60.0);
    ASSERT_GT(t.model.verticalSpeed(), 1000.0); // the take-off climb
    t.model.keyEvent(0x1002C, 0);
    t.fly(30.0);
    EXPECT_EQ(t.model.verticalSpeed(), 0.0);
}
