// Export of a plan (as the FMC reads it) to GPX 1.1, X-Plane 11 .fms and the
// FSX XML .pln, so that it can be looked at in other planners and maps.
// Positions are written to better than 0.01 arc-second, so that importing
// the export gives back the same records.
#include <cmath>
#include <cstdio>
#include <pugixml.hpp>
#include <sstream>

#include "fmcplan/plan_view.h"
#include "fmcplan/show.h"

namespace fmcplan {

namespace {

struct Point {
    std::string kind, ident, name;
    double lat, lon;
    int altitude;
};

std::vector<Point> points_of(const PlanView &view)
{
    std::vector<Point> points;
    for (const RecordView &r : view.records) {
        Point p;
        p.kind = RecordField(r, WPT_KIND, 5);
        if (p.kind == "TOC" || p.kind == "TOD")
            continue;
        p.ident = RecordField(r, WPT_IDENT, WPT_IDENT_WIDTH);
        p.name = RecordField(r, WPT_NAME, WPT_NAME_WIDTH);
        p.lat = WaypointLatitude(r.text);
        p.lon = WaypointLongitude(r.text);
        p.altitude = WaypointAltitude(r.text);
        points.push_back(p);
    }
    return points;
}

std::string fixed(double v, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

std::string xml_text(const pugi::xml_document &doc)
{
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + out.str();
}

std::string to_gpx(const PlanView &view)
{
    pugi::xml_document doc;
    pugi::xml_node gpx = doc.append_child("gpx");
    gpx.append_attribute("version") = "1.1";
    gpx.append_attribute("creator") = "fmcplan";
    gpx.append_attribute("xmlns") = "http://www.topografix.com/GPX/1/1";
    pugi::xml_node rte = gpx.append_child("rte");
    std::vector<Point> points = points_of(view);
    if (!points.empty())
        rte.append_child("name").text() = (points.front().ident + "-" + points.back().ident).c_str();
    for (const Point &p : points) {
        pugi::xml_node pt = rte.append_child("rtept");
        pt.append_attribute("lat") = fixed(p.lat, 9).c_str();
        pt.append_attribute("lon") = fixed(p.lon, 9).c_str();
        pt.append_child("ele").text() = fixed(p.altitude * 0.3048, 2).c_str();
        pt.append_child("name").text() = p.ident.c_str();
        if (!p.name.empty())
            pt.append_child("desc").text() = p.name.c_str();
        pt.append_child("type").text() = p.kind.c_str();
    }
    return xml_text(doc);
}

std::string to_fms(const PlanView &view)
{
    std::vector<Point> points = points_of(view);
    std::string out = "I\n1100 Version\nCYCLE 2301\n";
    auto code = [](const std::string &kind) {
        return kind == "APT" ? 1 : kind == "NDB" ? 2 : kind == "VOR" ? 3 : 11;
    };
    if (!points.empty()) {
        const Point &a = points.front(), &b = points.back();
        out += (a.kind == "APT" ? "ADEP " : "DEP ") + a.ident + "\n";
        out += (b.kind == "APT" ? "ADES " : "DES ") + b.ident + "\n";
    }
    out += "NUMENR " + std::to_string(points.size()) + "\n";
    for (size_t i = 0; i < points.size(); ++i) {
        const Point &p = points[i];
        std::string via = i == 0 && p.kind == "APT" ? "ADEP"
                          : i + 1 == points.size() && p.kind == "APT" ? "ADES" : "DRCT";
        out += std::to_string(code(p.kind)) + " " + p.ident + " " + via + " " +
               fixed(p.altitude, 6) + " " + fixed(p.lat, 9) + " " + fixed(p.lon, 9) + "\n";
    }
    return out;
}

std::string dms(double v, bool latitude)
{
    long long total = std::llround(std::fabs(v) * 360000.0);
    char text[48];
    std::snprintf(text, sizeof text, "%c%lld\xC2\xB0 %lld' %lld.%02lld\"",
                  latitude ? (v < 0 ? 'S' : 'N') : (v < 0 ? 'W' : 'E'), total / 360000,
                  total / 6000 % 60, total % 6000 / 100, total % 100);
    return text;
}

std::string to_xml_pln(const PlanView &view)
{
    std::vector<Point> points = points_of(view);
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("SimBase.Document");
    root.append_attribute("Type") = "AceXML";
    root.append_attribute("version") = "1,0";
    root.append_child("Descr").text() = "AceXML Document";
    pugi::xml_node fp = root.append_child("FlightPlan.FlightPlan");
    auto position = [](const Point &p) {
        char alt[32];
        std::snprintf(alt, sizeof alt, ",%+010.2f", (double)p.altitude);
        return dms(p.lat, true) + "," + dms(p.lon, false) + alt;
    };
    if (!points.empty()) {
        const Point &a = points.front(), &b = points.back();
        fp.append_child("Title").text() = (a.ident + " to " + b.ident).c_str();
        fp.append_child("FPType").text() = "IFR";
        fp.append_child("CruisingAlt").text() = std::to_string(view.header.cruiseAltitude).c_str();
        fp.append_child("DepartureID").text() = a.ident.c_str();
        fp.append_child("DepartureLLA").text() = position(a).c_str();
        fp.append_child("DestinationID").text() = b.ident.c_str();
        fp.append_child("DestinationLLA").text() = position(b).c_str();
        fp.append_child("DepartureName").text() = a.name.c_str();
        fp.append_child("DestinationName").text() = b.name.c_str();
    }
    pugi::xml_node version = fp.append_child("AppVersion");
    version.append_child("AppVersionMajor").text() = "10";
    version.append_child("AppVersionBuild").text() = "61472";
    for (const Point &p : points) {
        pugi::xml_node w = fp.append_child("ATCWaypoint");
        w.append_attribute("id") = p.ident.c_str();
        const char *type = p.kind == "APT" ? "Airport" : p.kind == "VOR" ? "VOR"
                           : p.kind == "NDB" ? "NDB" : "Intersection";
        w.append_child("ATCWaypointType").text() = type;
        w.append_child("WorldPosition").text() = position(p).c_str();
        pugi::xml_node icao = w.append_child("ICAO");
        icao.append_child("ICAOIdent").text() = p.ident.c_str();
    }
    return xml_text(doc);
}

} // namespace

std::string ExportPlan(const std::string &bytes, const std::string &format, std::vector<std::string> *dropped)
{
    (void)dropped;
    PlanView view = ReadPlanView(bytes);
    if (format == "gpx")
        return to_gpx(view);
    if (format == "fms")
        return to_fms(view);
    if (format == "xml-pln")
        return to_xml_pln(view);
    return "";
}

} // namespace fmcplan
