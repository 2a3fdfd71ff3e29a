// Reader of GPX 1.1 routes: the first <rte> and its <rtept lat lon> points
// with their name, description, elevation in metres and type or symbol
// (which, when they say airport, VOR or NDB, give the kind). A file with
// only a <trk> holds a flown track, not a route, and is refused. The
// extensions fmcplan's export writes (the plan header, frequencies, TOC and
// TOD) are read back, so that a plan exported to GPX imports as it was.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "fmcplan/numbers.h"
#include "fmcplan/sources.h"
#include "fmcplan/xml_support.h"

namespace fmcplan {

static std::string upper(std::string s)
{
    for (char &c : s)
        c = (char)std::toupper((unsigned char)c);
    return s;
}

static PointKind kind_of(const std::string &type, const std::string &sym)
{
    if (type == "TOC" || type == "TOD")
        return type == "TOC" ? PointKind::Toc : PointKind::Tod;
    for (const std::string &s : {upper(type), upper(sym)}) {
        if (s == "APT" || s.find("AIRPORT") != std::string::npos || s.find("AIRFIELD") != std::string::npos)
            return PointKind::Airport;
        if (s.find("VOR") != std::string::npos)
            return PointKind::Vor;
        if (s.find("NDB") != std::string::npos)
            return PointKind::Ndb;
        if (s == "FIX" || s.find("INTERSECTION") != std::string::npos)
            return PointKind::Fix;
    }
    return PointKind::User;
}

// The plan header that fmcplan's export keeps in the route's extensions;
// a value that does not read is left out, as if it were not there.
static void read_plan_extensions(pugi::xml_node ext, Route *route)
{
    auto number = [&](const char *name, double lo, double hi) -> std::optional<double> {
        auto v = ChildNumber(ext, (std::string("fmcplan:") + name).c_str());
        return v && *v >= lo && *v <= hi ? v : std::nullopt;
    };
    route->cruiseAltitude = number("cruise_altitude", 1000, 60000);
    route->cruiseSpeed = number("cruise_speed", 60, 700);
    route->climbSpeed = number("climb_speed", 60, 700);
    route->descentSpeed = number("descent_speed", 60, 700);
    route->climbRate = number("climb_rate", 100, 10000);
    route->descentRate = number("descent_rate", 100, 10000);
    std::string aircraft = ChildText(ext, "fmcplan:aircraft");
    if (!aircraft.empty())
        route->aircraft = aircraft;
    route->departureRunway = ChildText(ext, "fmcplan:departure_runway");
    route->arrivalRunway = ChildText(ext, "fmcplan:arrival_runway");
}

Route ReadGpx(std::string_view text, const std::string &path)
{
    pugi::xml_document doc;
    ParseXml(doc, text, path);
    pugi::xml_node gpx = doc.child("gpx");
    pugi::xml_node rte = gpx.child("rte");
    if (!rte) {
        if (gpx.child("trk"))
            Refuse(path, LineOf(text, gpx.child("trk")),
                   "this GPX file holds a flown track (<trk>), not a route (<rte>)");
        Refuse(path, LineOf(text, gpx), "no route (<rte>) in this GPX file");
    }
    Route route;
    route.format = "gpx";
    route.title = ChildText(rte, "name");
    read_plan_extensions(rte.child("extensions"), &route);
    for (pugi::xml_node pt : rte.children("rtept")) {
        int line = LineOf(text, pt);
        RoutePoint p;
        p.where = "element <rtept> at line " + std::to_string(line);
        auto lat = ParseNumber(pt.attribute("lat").value());
        auto lon = ParseNumber(pt.attribute("lon").value());
        if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180)
            Refuse(path, line, "<rtept> without a readable lat and lon");
        p.latitude = *lat;
        p.longitude = *lon;
        p.ident = ChildText(pt, "name");
        p.name = ChildText(pt, "desc");
        if (p.name.empty())
            p.name = ChildText(pt, "cmt");
        p.kind = kind_of(ChildText(pt, "type"), ChildText(pt, "sym"));
        if (auto ele = ChildNumber(pt, "ele"))
            p.altitude = *ele / 0.3048;
        if (auto f = ChildNumber(pt.child("extensions"), "fmcplan:frequency"); f && *f > 0 && *f < 1000)
            p.frequency = *f;
        route.points.push_back(p);
    }
    // One TOC and then one TOD between the ends (as fmcplan's export writes
    // them, with the header): the route's own profile, kept; any other TOC
    // or TOD is left out.
    size_t tocs = 0, tods = 0, tocAt = 0, todAt = 0;
    for (size_t i = 0; i < route.points.size(); ++i) {
        if (route.points[i].kind == PointKind::Toc)
            ++tocs, tocAt = i;
        if (route.points[i].kind == PointKind::Tod)
            ++tods, todAt = i;
    }
    route.hasProfile = tocs == 1 && tods == 1 && tocAt > 0 && tocAt < todAt && todAt + 1 < route.points.size();
    if (!route.hasProfile && tocs + tods > 0)
        route.points.erase(std::remove_if(route.points.begin(), route.points.end(),
                                          [](const RoutePoint &p) {
                                              return p.kind == PointKind::Toc || p.kind == PointKind::Tod;
                                          }),
                           route.points.end());
    if (route.points.size() < 2)
        Refuse(path, LineOf(text, rte), "the route has fewer than two <rtept> points");
    return route;
}

} // namespace fmcplan
