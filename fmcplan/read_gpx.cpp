// Reader of GPX 1.1 routes: the first <rte> and its <rtept lat lon> points
// with their name, description, elevation in metres and type or symbol
// (which, when they say airport, VOR or NDB, give the kind). A file with
// only a <trk> holds a flown track, not a route, and is refused.
#include <cctype>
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
        route.points.push_back(p);
    }
    if (route.points.size() < 2)
        Refuse(path, LineOf(text, rte), "the route has fewer than two <rtept> points");
    return route;
}

} // namespace fmcplan
