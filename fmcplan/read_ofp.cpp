// Reader of SimBrief's XML flight plan report (OFP): the origin, the navlog
// fixes with their positions and planned altitudes, TOC and TOD among them
// (so the route keeps its own vertical profile), and the destination, whose
// elevation comes from <destination> rather than its last fix's altitude.
#include <string>

#include "fmcplan/numbers.h"
#include "fmcplan/sources.h"
#include "fmcplan/xml_support.h"

namespace fmcplan {

static PointKind kind_of(const std::string &type, const std::string &ident)
{
    if (ident == "TOC") return PointKind::Toc;
    if (ident == "TOD") return PointKind::Tod;
    if (type == "apt") return PointKind::Airport;
    if (type == "vor") return PointKind::Vor;
    if (type == "ndb") return PointKind::Ndb;
    if (type == "wpt") return PointKind::Fix;
    return PointKind::User;
}

// An airport of <origin> or <destination>.
static RoutePoint airport(std::string_view text, const std::string &path, pugi::xml_node node,
                          const char *tag)
{
    RoutePoint p;
    int line = LineOf(text, node);
    if (!node)
        Refuse(path, 0, std::string("no <") + tag + "> element in <OFP>");
    p.kind = PointKind::Airport;
    p.ident = ChildText(node, "icao_code");
    p.name = ChildText(node, "name");
    p.where = std::string("element <") + tag + "> at line " + std::to_string(line);
    auto lat = ChildNumber(node, "pos_lat"), lon = ChildNumber(node, "pos_long");
    if (p.ident.empty() || !lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180)
        Refuse(path, line, std::string("<") + tag + "> needs icao_code, pos_lat and pos_long");
    p.latitude = *lat;
    p.longitude = *lon;
    p.altitude = ChildNumber(node, "elevation").value_or(0);
    return p;
}

Route ReadOfp(std::string_view text, const std::string &path)
{
    pugi::xml_document doc;
    ParseXml(doc, text, path);
    pugi::xml_node ofp = doc.child("OFP");
    Route route;
    route.format = "ofp";
    RoutePoint origin = airport(text, path, ofp.child("origin"), "origin");
    RoutePoint destination = airport(text, path, ofp.child("destination"), "destination");
    route.departureRunway = ChildText(ofp.child("origin"), "plan_rwy");
    route.arrivalRunway = ChildText(ofp.child("destination"), "plan_rwy");
    if (auto alt = ChildNumber(ofp.child("general"), "initial_altitude"); alt && *alt > 0)
        route.cruiseAltitude = *alt;
    route.title = origin.ident + "-" + destination.ident;

    route.points.push_back(origin);
    int tocs = 0, tods = 0;
    for (pugi::xml_node fix : ofp.child("navlog").children("fix")) {
        int line = LineOf(text, fix);
        RoutePoint p;
        p.where = "element <fix> at line " + std::to_string(line);
        p.ident = ChildText(fix, "ident");
        p.name = ChildText(fix, "name");
        p.kind = kind_of(ChildText(fix, "type"), p.ident);
        auto lat = ChildNumber(fix, "pos_lat"), lon = ChildNumber(fix, "pos_long");
        if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180)
            Refuse(path, line, "fix \"" + p.ident + "\" has no readable pos_lat and pos_long");
        p.latitude = *lat;
        p.longitude = *lon;
        p.altitude = ChildNumber(fix, "altitude_feet");
        if (p.kind == PointKind::Vor)
            if (auto f = ChildNumber(fix, "frequency"); f && *f >= 108 && *f < 118)
                p.frequency = *f;
        tocs += p.kind == PointKind::Toc;
        tods += p.kind == PointKind::Tod;
        route.points.push_back(p);
    }
    // The last fix is the destination; its altitude is not the field's.
    if (route.points.size() > 1 && route.points.back().ident == destination.ident)
        route.points.pop_back();
    route.points.push_back(destination);
    route.hasProfile = tocs == 1 && tods == 1;
    if (tocs > 1 || tods > 1)
        route.warnings.push_back("the navlog has more than one TOC or TOD: the profile is planned anew");
    if (!route.hasProfile) {
        // Plan the profile anew: drop any lone TOC or TOD.
        std::vector<RoutePoint> kept;
        for (RoutePoint &p : route.points)
            if (p.kind != PointKind::Toc && p.kind != PointKind::Tod)
                kept.push_back(p);
        route.points = kept;
    }
    return route;
}

} // namespace fmcplan
