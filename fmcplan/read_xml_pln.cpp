// Reader of the XML .pln of FSX, Prepar3D and MSFS (SimBase.Document ›
// FlightPlan.FlightPlan › ATCWaypoint). Positions come from each waypoint's
// WorldPosition, in degrees-minutes-seconds or decimal degrees; a waypoint
// without one (MSFS 2024 leaves them to its navigation database) makes the
// file unimportable. Airports the file leaves out are taken from
// DepartureLLA and DestinationLLA when present.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fmcplan/numbers.h"
#include "fmcplan/sources.h"
#include "fmcplan/xml_support.h"

namespace fmcplan {

static PointKind kind_of(const std::string &type)
{
    if (type == "Airport") return PointKind::Airport;
    if (type == "VOR") return PointKind::Vor;
    if (type == "NDB") return PointKind::Ndb;
    if (type == "User") return PointKind::User;
    return PointKind::Fix;
}

static std::vector<std::string> split_commas(const std::string &s)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        parts.push_back(s.substr(start, comma == std::string::npos ? std::string::npos
                                                                   : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

// "N47° 26' 58.80",W122° 18' 32.40",+000433.00" or "54.28,-130.44,+116.0".
static bool read_world_position(const std::string &text, RoutePoint *point)
{
    std::vector<std::string> parts = split_commas(text);
    if (parts.size() < 2)
        return false;
    auto lat = ParseAngle(parts[0], true);
    auto lon = ParseAngle(parts[1], false);
    if (!lat || !lon)
        return false;
    point->latitude = *lat;
    point->longitude = *lon;
    if (parts.size() > 2) {
        auto alt = ParseNumber(parts[2]);
        if (alt)
            point->altitude = *alt;
    }
    return true;
}

Route ReadXmlPln(std::string_view text, const std::string &path)
{
    pugi::xml_document doc;
    ParseXml(doc, text, path);
    pugi::xml_node plan = doc.child("SimBase.Document").child("FlightPlan.FlightPlan");
    if (!plan)
        Refuse(path, 0, "no <FlightPlan.FlightPlan> element in <SimBase.Document>");

    Route route;
    route.format = "xml-pln";
    route.title = ChildText(plan, "Title");
    if (auto alt = ChildNumber(plan, "CruisingAlt"); alt && *alt > 0)
        route.cruiseAltitude = *alt;
    int version = 0;
    // Only a plausible major version names the simulator; any other number is
    // no version at all (and would not fit an int).
    if (auto v = ChildNumber(plan.child("AppVersion"), "AppVersionMajor"); v && *v >= 0 && *v <= 99)
        version = (int)*v;

    for (pugi::xml_node w : plan.children("ATCWaypoint")) {
        RoutePoint p;
        int line = LineOf(text, w);
        std::string id = w.attribute("id").value();
        p.where = "element <ATCWaypoint id=\"" + id + "\"> at line " + std::to_string(line);
        p.kind = kind_of(ChildText(w, "ATCWaypointType"));
        p.ident = ChildText(w.child("ICAO"), "ICAOIdent");
        if (p.ident.empty())
            p.ident = id;
        else if (id != p.ident)
            p.name = id;
        std::string position = ChildText(w, "WorldPosition");
        if (position.empty())
            Refuse(path, line,
                   "waypoint \"" + id + "\" has no WorldPosition: " +
                       (version >= 12 ? "this MSFS 2024 plan" : "this plan") +
                       " leaves positions to the simulator's navigation database, which this "
                       "tool does not have; save the plan with positions (or as MSFS 2020 .pln)");
        if (!read_world_position(position, &p))
            Refuse(path, line, "cannot read the WorldPosition \"" + position + "\" of \"" + id + "\"");
        if (p.kind != PointKind::Airport && p.altitude && *p.altitude == 0)
            p.altitude.reset(); // 0 en route means "not planned"
        route.points.push_back(p);
    }

    // Airports the waypoint list leaves out, from the plan's own ends.
    auto end_airport = [&](const char *idTag, const char *llaTag, const char *nameTag,
                           bool first) {
        std::string ident = ChildText(plan, idTag), lla = ChildText(plan, llaTag);
        if (ident.empty() || lla.empty())
            return false;
        if (!route.points.empty()) {
            const RoutePoint &end = first ? route.points.front() : route.points.back();
            if (end.kind == PointKind::Airport)
                return true;
        }
        RoutePoint p;
        p.kind = PointKind::Airport;
        p.ident = ident;
        p.name = ChildText(plan, nameTag);
        p.where = std::string("element <") + llaTag + "> at line " +
                  std::to_string(LineOf(text, plan.child(llaTag)));
        if (!read_world_position(lla, &p))
            Refuse(path, LineOf(text, plan.child(llaTag)),
                   std::string("cannot read the ") + llaTag + " \"" + lla + "\"");
        route.points.insert(first ? route.points.begin() : route.points.end(), p);
        return true;
    };
    bool haveDeparture = end_airport("DepartureID", "DepartureLLA", "DepartureName", true);
    bool haveArrival = end_airport("DestinationID", "DestinationLLA", "DestinationName", false);
    if (route.points.size() < 2)
        Refuse(path, LineOf(text, plan), "the plan has fewer than two waypoints with positions");
    if (!haveDeparture && route.points.front().kind != PointKind::Airport)
        route.warnings.push_back("no departure airport: the route begins at its first point, " +
                                 route.points.front().ident);
    if (!haveArrival && route.points.back().kind != PointKind::Airport)
        route.warnings.push_back("no destination airport: the route ends at its last point, " +
                                 route.points.back().ident);

    // Airport names from the header when the waypoint has none.
    if (route.points.front().kind == PointKind::Airport && route.points.front().name.empty())
        route.points.front().name = ChildText(plan, "DepartureName");
    if (route.points.back().kind == PointKind::Airport && route.points.back().name.empty())
        route.points.back().name = ChildText(plan, "DestinationName");
    std::string runway = ChildText(plan, "DeparturePosition");
    if (!runway.empty() && runway.size() <= 3 && runway[0] >= '0' && runway[0] <= '9')
        route.departureRunway = runway;
    // MSFS keeps the arrival runway on the destination's waypoint: number
    // and side (LEFT, RIGHT, CENTER).
    pugi::xml_node last;
    for (pugi::xml_node w : plan.children("ATCWaypoint"))
        last = w;
    if (last) {
        std::string number = ChildText(last, "RunwayNumberFP");
        std::string side = ChildText(last, "RunwayDesignatorFP");
        if (!number.empty() && number.size() <= 2 &&
            std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            route.arrivalRunway =
                number + (side == "LEFT" ? "L" : side == "RIGHT" ? "R" : side == "CENTER" ? "C" : "");
    }
    return route;
}

} // namespace fmcplan
