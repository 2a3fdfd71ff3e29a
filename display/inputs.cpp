// Gathering what the display shows (see inputs.h). Owns NdInputs.
//
// Ground speed and track come from the wind triangle: the true airspeed
// along the heading plus the wind (which blows from its direction). The TO
// waypoint is the display's own: 1 when a plan is taken, moved on once the
// aircraft has passed it, that is once it is beyond the line through the
// waypoint square to its leg.
#include "display/inputs.h"

#include <cmath>

#include "display/plan_link.h"
#include "display/variables.h"
#include "host/bounded_text.h"
#include "navmath/atmosphere.h"
#include "navmath/plan_geometry.h"

NdInputsRecord NdInputs = {false, false, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                           0.0,   0.0,   false, 0.0, 0, -1, -1, false, "", "", ""};

static double wrap360(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    return d < 0.0 ? d + 360.0 : d;
}

// True when the aircraft lies past waypoint `i` along the leg that ends there.
static bool passed(int32_t i)
{
    if (i <= 0 || i >= NdPlan.count)
        return false;
    const NdWaypoint &a = NdPlan.waypoints[i - 1], &b = NdPlan.waypoints[i];
    double scale = navmath::LongitudeScale(b.latitude);
    double legX = navmath::WrapDegrees(b.longitude - a.longitude) * scale;
    double legY = (b.latitude - a.latitude) * 60.0;
    double acX = navmath::WrapDegrees(NdInputs.longitude - b.longitude) * scale;
    double acY = (NdInputs.latitude - b.latitude) * 60.0;
    return legX * acX + legY * acY > 0.0;
}

// The TO waypoint's lines: its ident and bearing, its distance (a tenth of
// a mile below 20 NM) and, when the aircraft is moving, the ETA by the
// clock at the ground speed.
static void to_texts(NdInputsRecord &in)
{
    in.toText[0] = in.distanceText[0] = in.etaText[0] = '\0';
    if (in.toIndex < 0 || in.toIndex >= NdPlan.count || !in.positionValid)
        return;
    const NdWaypoint &to = NdPlan.waypoints[in.toIndex];
    double scale = navmath::LongitudeScale(to.latitude);
    double dLon = 0.0, dLat = 0.0;
    double d = navmath::PointDistance(in.latitude, in.longitude, to.latitude, to.longitude, scale, &dLon, &dLat);
    long bearing = std::lround(navmath::BearingDegrees(dLon, dLat, scale));
    bearing = (bearing % 360 + 360) % 360;
    TextFormat(in.toText, sizeof in.toText, "%s  %03ld", to.ident, bearing);
    if (d < 20.0)
        TextFormat(in.distanceText, sizeof in.distanceText, "%.1f NM", d);
    else
        TextFormat(in.distanceText, sizeof in.distanceText, "%ld NM", std::lround(d));
    if (in.groundSpeed > 30.0) {
        int eta = (in.clockSeconds + (int)(d / in.groundSpeed * 3600.0)) / 60 % (24 * 60);
        TextFormat(in.etaText, sizeof in.etaText, "%02d%02d", eta / 60, eta % 60);
    }
}

static void gather(bool planChanged)
{
    NdInputsRecord &in = NdInputs;
    in.latitude = navmath::SimLatitudeDegrees(NdValue(ND_LATITUDE));
    in.longitude = navmath::SimLongitudeDegrees(NdValue(ND_LONGITUDE));
    in.positionValid = std::isfinite(in.latitude) && std::isfinite(in.longitude) &&
                       std::fabs(in.latitude) <= 90.0 && !(in.latitude == 0.0 && in.longitude == 0.0);
    in.heading = NdValue(ND_HEADING);
    in.headingValid = std::isfinite(in.heading);
    in.heading = in.headingValid ? wrap360(in.heading) : 0.0;
    in.headingBug = std::isfinite(NdValue(ND_HEADING_BUG)) ? wrap360(NdValue(ND_HEADING_BUG)) : 0.0;
    in.course = std::isfinite(NdValue(ND_COURSE)) ? wrap360(NdValue(ND_COURSE)) : 0.0;

    double altitudeFt = NdValue(ND_ALTITUDE) / 0.3048;
    double ias = NdValue(ND_AIRSPEED);
    in.trueAirspeed = std::isfinite(ias) && std::isfinite(altitudeFt) && ias > 0.0
                          ? navmath::TrueFromIndicated(ias, altitudeFt)
                          : 0.0;
    in.windSpeed = std::isfinite(NdValue(ND_WIND_SPEED)) ? NdValue(ND_WIND_SPEED) : 0.0;
    in.windDirection = std::isfinite(NdValue(ND_WIND_DIRECTION)) ? wrap360(NdValue(ND_WIND_DIRECTION)) : 0.0;
    const double rad = navmath::kPlanPi / 180.0;
    double east = in.trueAirspeed * std::sin(in.heading * rad) - in.windSpeed * std::sin(in.windDirection * rad);
    double north = in.trueAirspeed * std::cos(in.heading * rad) - in.windSpeed * std::cos(in.windDirection * rad);
    in.groundSpeed = std::sqrt(east * east + north * north);
    in.track = in.groundSpeed > 1.0 ? wrap360(std::atan2(east, north) / rad) : in.heading;

    double flag = NdValue(ND_NAV1_FLAG), needle = NdValue(ND_NAV1_NEEDLE);
    in.navSignal = std::isfinite(flag) && flag != 0.0 && std::isfinite(needle);
    in.navDeviation = in.navSignal ? std::fmax(-1.0, std::fmin(1.0, needle / 127.0)) : 0.0;
    double h = NdValue(ND_CLOCK_HOURS), m = NdValue(ND_CLOCK_MINUTES), s = NdValue(ND_CLOCK_SECONDS);
    in.clockSeconds = std::isfinite(h + m + s) && std::fabs(h * 3600 + m * 60 + s) < 1e6
                          ? (int32_t)(h * 3600 + m * 60 + s)
                          : 0;

    if (!NdPlan.held || NdPlan.count == 0) {
        in.toIndex = -1;
        in.centreIndex = -1;
        in.centreStepped = false;
        return;
    }
    if (planChanged || in.toIndex < 0 || in.toIndex >= NdPlan.count) {
        in.toIndex = NdPlan.count > 1 ? 1 : 0;
        in.centreStepped = false;
    }
    while (in.positionValid && in.toIndex < NdPlan.count - 1 && passed(in.toIndex))
        in.toIndex += 1;
    if (!in.centreStepped) {
        // In flight the TO waypoint; on the ground, before departure, the
        // departure.
        bool flying = in.trueAirspeed > 40.0;
        in.centreIndex = flying ? in.toIndex : 0;
    }
    if (in.centreIndex >= NdPlan.count)
        in.centreIndex = NdPlan.count - 1;
}

void NdGatherInputs(bool planChanged)
{
    gather(planChanged);
    to_texts(NdInputs);
}

void NdStepCentre(int32_t step)
{
    if (NdInputs.centreIndex < 0 || NdPlan.count == 0)
        return;
    int32_t c = NdInputs.centreIndex + step;
    NdInputs.centreIndex = c < 0 ? 0 : c >= NdPlan.count ? NdPlan.count - 1 : c;
    NdInputs.centreStepped = true;
}
