// From an imported route to a plan: idents and names made to fit their
// columns, consecutive points less than 1 NM apart merged, then the
// vertical profile the FMC flies (vertical_profile.h): TOC and TOD where
// the climb and the descent reach the cruise altitude, the waypoints on
// those paths, a route too short for the cruise altitude given the highest
// that fits. Times use the ground speed of the climb speed up to TOC, of the
// cruise speed to TOD and of the descent speed after, at each leg's
// altitude.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fmcplan/geodesy.h"
#include "fmcplan/names.h"
#include "fmcplan/plan.h"
#include "fmcplan/sources.h"
#include "fmcplan/vertical_profile.h"

namespace fmcplan {

namespace {

struct Working {
    PointKind kind;
    std::string ident, name;
    double frequency = 0;
    LatLon at{};
    std::optional<double> altitude;
    double distance = 0; // cumulative NM
};

const char *kind_text(PointKind k)
{
    switch (k) {
    case PointKind::Airport: return "APT";
    case PointKind::Vor: return "VOR";
    case PointKind::Ndb: return "NDB";
    case PointKind::Toc: return "TOC";
    case PointKind::Tod: return "TOD";
    default: return "FIX";
    }
}

std::string format_number(double v, const char *unit)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %s", v, unit);
    return text;
}

long round_half_away(double v) { return std::lround(v); }

// Idents kept when they fit (1 to 5 of A-Z, 0-9), else USR01, USR02, ...
// with the source's ident moved into the name when that is empty.
std::vector<Working> normalise(const Route &route, std::vector<std::string> &warnings)
{
    std::vector<Working> out;
    int renamed = 0;
    for (const RoutePoint &p : route.points) {
        Working w;
        w.kind = p.kind;
        w.at = {p.latitude, p.longitude};
        w.altitude = p.altitude;
        if (p.kind == PointKind::Vor && p.frequency)
            w.frequency = *p.frequency;
        std::string ident = ToPlanText(p.ident);
        w.name = ToPlanText(p.name);
        if (p.kind == PointKind::Toc || p.kind == PointKind::Tod) {
            ident = "*****";
            w.name = p.kind == PointKind::Toc ? "TOP OF CLIMB" : "TOP OF DESCENT";
        } else if (!IsPlanIdent(ident)) {
            ++renamed;
            char text[8];
            std::snprintf(text, sizeof text, renamed < 100 ? "USR%02d" : "U%04d", renamed % 10000);
            if (w.name.empty())
                w.name = ident;
            warnings.push_back("point \"" + p.ident + "\" (" + p.where + ") renamed " + text +
                               ": an ident takes at most 5 of A-Z and 0-9");
            ident = text;
        }
        if (w.name.size() > 25)
            warnings.push_back("name \"" + w.name + "\" cut to 25 characters");
        w.name = w.name.substr(0, 25);
        w.ident = ident;
        out.push_back(w);
    }
    return out;
}

// Drops points less than 1 NM after the one before (a duplicate is 0 NM);
// the destination is kept over the point before it.
std::vector<Working> merge_close(std::vector<Working> in, std::vector<std::string> &warnings)
{
    std::vector<Working> out;
    for (size_t i = 0; i < in.size(); ++i) {
        Working &p = in[i];
        if (out.empty() || p.kind == PointKind::Toc || p.kind == PointKind::Tod ||
            out.back().kind == PointKind::Toc || out.back().kind == PointKind::Tod) {
            out.push_back(p);
            continue;
        }
        double d = DistanceNm(out.back().at, p.at);
        if (d >= 1.0) {
            out.push_back(p);
            continue;
        }
        bool last = i + 1 == in.size();
        const Working &dropped = (last && out.size() > 1) ? out.back() : p;
        const Working &kept = (last && out.size() > 1) ? p : out.back();
        warnings.push_back("merged " + dropped.ident + " into " + kept.ident + ": " +
                           (d < 0.001 ? std::string("the same point twice")
                                      : format_number(d, "NM apart")));
        if (last && out.size() > 1)
            out.back() = p;
    }
    return out;
}

// True when a distance lies at least `clearance` NM from every waypoint's.
bool clear_of_points(double d, double clearance, const std::vector<Working> &points)
{
    for (const Working &w : points)
        if (std::fabs(d - w.distance) < clearance - 1e-9)
            return false;
    return true;
}

// True when the source gave altitudes of its own between the airports.
bool en_route_altitudes(const std::vector<Working> &points)
{
    for (size_t i = 1; i + 1 < points.size(); ++i)
        if (points[i].altitude && *points[i].altitude > 0)
            return true;
    return false;
}

void cumulative(std::vector<Working> &points)
{
    double total = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            total += DistanceNm(points[i - 1].at, points[i].at);
        points[i].distance = total;
    }
}

// Inserts a TOC or TOD at cumulative distance d, on the leg that holds it.
size_t insert_at(std::vector<Working> &points, double d, PointKind kind)
{
    size_t j = 0;
    while (j + 2 < points.size() && points[j + 1].distance <= d)
        ++j;
    Working w;
    w.kind = kind;
    w.ident = "*****";
    w.name = kind == PointKind::Toc ? "TOP OF CLIMB" : "TOP OF DESCENT";
    w.at = PointAlong(points[j].at, points[j + 1].at, d - points[j].distance);
    w.distance = d;
    points.insert(points.begin() + (long)j + 1, w);
    return j + 1;
}

double round_to(double v, double step) { return std::floor(v / step + 0.5) * step; }

// The cruise altitude a source's own en-route altitudes show, when they
// climb, level off and descend (a planner's full profile); else the default.
double source_cruise(const std::vector<Working> &points)
{
    std::vector<double> alts;
    for (size_t i = 1; i + 1 < points.size(); ++i)
        if (points[i].altitude && *points[i].altitude > 0)
            alts.push_back(*points[i].altitude);
    if (alts.empty())
        return DefaultCruiseAltitude;
    bool descending = false;
    for (size_t i = 1; i < alts.size(); ++i) {
        if (alts[i] < alts[i - 1] - 0.5)
            descending = true;
        else if (alts[i] > alts[i - 1] + 0.5 && descending)
            return DefaultCruiseAltitude;
    }
    double h = round_to(*std::max_element(alts.begin(), alts.end()), 100);
    return h >= 1000 && h <= 60000 ? h : DefaultCruiseAltitude;
}

} // namespace

Plan BuildPlan(const Route &route, const PlanOptions &options, const std::string &path)
{
    Plan plan;
    plan.warnings = route.warnings;
    std::vector<Working> points = merge_close(normalise(route, plan.warnings), plan.warnings);
    if (points.size() < 2)
        Refuse(path, 0, "the route has fewer than two points more than 1 NM apart");
    cumulative(points);

    // Elevations in whole feet, as the records carry them, so that a plan
    // imported again from its own export places TOC and TOD alike.
    auto elevation = [](const Working &w, std::optional<double> fallback) {
        if (w.kind == PointKind::Airport && w.altitude)
            return (double)round_half_away(*w.altitude);
        return (double)round_half_away(fallback.value_or(0.0));
    };
    // Elevations and a cruise altitude no airport or airliner has are the
    // source's mistakes: left out, with a warning.
    auto sane_elevation = [&](double e, const std::string &ident) {
        if (e >= -1500 && e <= 20000)
            return e;
        plan.warnings.push_back("elevation " + format_number(e, "ft") + " of " + ident +
                                " is not an airport's: taken as 0 ft");
        return 0.0;
    };
    const double eDep = sane_elevation(elevation(points.front(), route.departureElevation),
                                       points.front().ident);
    const double eArr = sane_elevation(elevation(points.back(), route.arrivalElevation),
                                       points.back().ident);
    // The source's cruise altitude as a flag and a value, not an optional:
    // gcc's optimiser takes an optional's value read on a path it cannot
    // follow for an uninitialised one (-Werror=maybe-uninitialized).
    bool hasSourceCruise = route.cruiseAltitude.has_value();
    double sourceCruise = route.cruiseAltitude.value_or(0.0);
    if (hasSourceCruise && !(sourceCruise >= 1000 && sourceCruise <= 60000)) {
        plan.warnings.push_back("cruise altitude " + format_number(sourceCruise, "ft") +
                                " of the source is left out");
        hasSourceCruise = false;
    }

    // The source's own TOC and TOD are taken out and placed again by the
    // profile, which keeps the TOC where an A320 can climb to it.
    ProfileRequest request;
    std::vector<Working> route_points;
    double profileCruise = 0; // the highest altitude of a source's own profile
    for (const Working &w : points) {
        if (w.altitude && w.kind != PointKind::Airport)
            profileCruise = std::max(profileCruise, *w.altitude);
        if (w.kind == PointKind::Toc)
            request.sourceToc = w.distance;
        else if (w.kind != PointKind::Tod)
            route_points.push_back(w);
    }
    points = route_points;
    cumulative(points);
    const double total = points.back().distance;
    if (!route.hasProfile)
        request.sourceToc = std::nullopt;
    for (size_t i = 0; i < points.size(); ++i) {
        request.distances.push_back(points[i].distance);
        double turn = 0;
        if (i > 0 && i + 1 < points.size()) {
            turn = std::fabs(InitialCourse(points[i].at, points[i + 1].at) -
                             InitialCourse(points[i - 1].at, points[i].at));
            turn = turn > 180 ? 360 - turn : turn;
        }
        request.turns.push_back(turn);
    }
    request.departureFt = eDep;
    request.arrivalFt = eArr;
    request.cruiseFromPilot = options.cruiseAltitude.has_value();
    if (options.cruiseAltitude)
        request.cruiseAltitude = *options.cruiseAltitude;
    else if (route.hasProfile && profileCruise >= 1000 && profileCruise <= 60000)
        request.cruiseAltitude = profileCruise;
    else
        request.cruiseAltitude = hasSourceCruise ? sourceCruise : source_cruise(points);
    // The take-off turn: from the runway's heading (when the option gives
    // it) to the first leg.
    if (options.departureRunway && IsRunwayField(*options.departureRunway)) {
        const std::string &rw = *options.departureRunway;
        double heading = std::atoi(rw.substr(rw.find('/') + 1, 3).c_str());
        double turn = std::fabs(heading - InitialCourse(points[0].at, points[1].at));
        request.takeOffTurn = turn > 180 ? 360 - turn : turn;
    }
    // The options first, then the header a source carries (the GPX our
    // export writes) where an A320 flies it; else the profile's A320 figures.
    auto carried = [&](const std::optional<double> &option, const std::optional<double> &source,
                       const char *what, const char *unit, double lo, double hi) {
        if (option || !source)
            return option;
        if (*source >= lo && *source <= hi)
            return source;
        plan.warnings.push_back(std::string("the source's ") + what + " " +
                                format_number(*source, unit) + " is left out: an A320 flies " +
                                format_number(lo, unit) + " to " + format_number(hi, unit));
        return std::optional<double>();
    };
    request.climbSpeed = carried(options.climbSpeed, route.climbSpeed, "climb speed", "kt",
                                 a320::SlowestKt, a320::MaxIndicatedKt);
    request.cruiseSpeed = carried(options.cruiseSpeed, route.cruiseSpeed, "cruise speed", "kt",
                                  a320::SlowestKt, a320::MaxIndicatedKt);
    request.descentSpeed = carried(options.descentSpeed, route.descentSpeed, "descent speed", "kt",
                                   a320::SlowestKt, a320::MaxIndicatedKt);
    request.climbRate = carried(options.climbRate, route.climbRate, "climb rate", "ft/min",
                                a320::SlowestRate, a320::FastestClimbRate);
    request.descentRate = carried(options.descentRate, route.descentRate, "descent rate", "ft/min",
                                  a320::SlowestRate, a320::FastestDescentRate);
    ProfilePlacement profile;
    try {
        profile = PlaceProfile(request);
    } catch (const ProfileError &e) {
        Refuse(path, 0, e.what());
    }
    plan.warnings.insert(plan.warnings.end(), profile.warnings.begin(), profile.warnings.end());
    if (!clear_of_points(profile.toc, 2.0, points) || !clear_of_points(profile.tod, 1.1, points))
        plan.warnings.push_back("the legs are too short to keep TOC 2 NM and TOD 1.1 NM from every "
                                "waypoint");
    if (en_route_altitudes(points))
        plan.warnings.push_back("the source's own altitudes at the waypoints are replaced by "
                                "the profile the FMC flies");
    size_t toc = insert_at(points, profile.toc, PointKind::Toc);
    size_t tod = insert_at(points, profile.tod, PointKind::Tod);
    const ProfileFigures &fig = profile.figures;
    const double h = fig.cruiseAltitude;
    for (size_t i = 0; i < points.size(); ++i) {
        double alt;
        if (i == 0)
            alt = eDep;
        else if (i + 1 == points.size())
            alt = eArr;
        else if (i == toc || i == tod)
            alt = h;
        else
            alt = round_to(ProfileAltitude(profile, total, points[i].distance), 100);
        points[i].altitude = alt;
    }

    // The aircraft text keeps its case; only printable ASCII without the
    // characters of plan keys goes into the header line.
    plan.aircraft.clear();
    for (char c : options.aircraft.value_or(route.aircraft.value_or(DefaultAircraft)))
        if (c >= 0x20 && c < 0x7F && c != '=' && c != '[' && c != ']' && plan.aircraft.size() < 254)
            plan.aircraft += c;
    plan.cruiseAltitude = (int)round_half_away(h);
    plan.cruiseSpeed = (int)round_half_away(fig.cruiseSpeed);
    plan.climbSpeed = (int)round_half_away(fig.climbSpeed);
    plan.descentSpeed = (int)round_half_away(fig.descentSpeed);
    plan.climbRate = (int)round_half_away(fig.climbRate);
    plan.descentRate = (int)round_half_away(fig.descentRate);
    // A source's runway is a designator, at most 3 of A-Z and 0-9 ("27L"),
    // or a whole runway field, taken as it is.
    auto designator = [](const std::string &text) {
        if (IsRunwayField(text))
            return text;
        std::string d;
        for (char c : ToPlanText(text))
            if (((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) && d.size() < 3)
                d += c;
        return d;
    };
    plan.departureRunway = options.departureRunway.value_or(designator(route.departureRunway));
    plan.arrivalRunway = options.arrivalRunway.value_or(designator(route.arrivalRunway));

    if (points.size() > MaxPlanRecords)
        Refuse(path, 0, "the plan would have " + std::to_string(points.size()) +
                            " records; the FMC holds at most " + std::to_string(MaxPlanRecords));

    double elapsed = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Working &w = points[i];
        PlanRecord r;
        r.kind = kind_text(w.kind);
        r.ident = w.ident;
        r.name = w.name;
        r.frequency = w.frequency;
        r.latitude = w.at.latitude;
        r.longitude = w.at.longitude;
        r.altitude = (int)round_half_away(*w.altitude);
        r.distance = w.distance;
        if (i > 0) {
            double leg = w.distance - points[i - 1].distance;
            double speed = i <= toc ? fig.climbSpeed : i <= tod ? fig.cruiseSpeed : fig.descentSpeed;
            elapsed += LegMinutes(leg, speed, *points[i - 1].altitude, *w.altitude);
            long course = round_half_away(InitialCourse(points[i - 1].at, w.at));
            r.course = course == 0 ? 360 : (int)course;
        }
        r.minutes = (int)round_half_away(elapsed);
        plan.records.push_back(r);
    }
    // Record 0 carries the departure runway's heading when known.
    plan.records[0].course = plan.records[1].course;
    if (IsRunwayField(plan.departureRunway)) {
        int heading = std::atoi(plan.departureRunway.substr(plan.departureRunway.find('/') + 1, 3).c_str());
        if (heading >= 1 && heading <= 360)
            plan.records[0].course = heading;
    }
    return plan;
}

} // namespace fmcplan
