// Export of a plan (as the FMC reads it) to GPX 1.1, X-Plane 11 .fms, the
// FSX XML .pln, the FS2004 .pln and SimBrief's XML plan, so that it can be
// looked at in other planners and maps. Positions are written to better
// than 0.01 arc-second, and each format carries what it has a field for
// (GPX carries the whole header in extensions of its own), so that
// importing the export gives back the same records; what a format cannot
// carry is said, one line each.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>

#include "fmcplan/plan.h"
#include "fmcplan/plan_view.h"
#include "fmcplan/show.h"
#include "fmcplan/vertical_profile.h"

namespace fmcplan {

namespace {

struct Point {
    std::string kind, ident, name;
    double lat, lon;
    int altitude;
    double frequency; // MHz; 0 for none
};

// The GPX extensions' namespace, and the header values they carry.
const char *const ExtensionNamespace = "urn:azimuth-flight-deck:fmcplan:1";

std::string span_text(const PlanSpan &s) { return s.text ? std::string(s.text, s.length) : std::string(); }

// A section's runway as the plan writes it: "27L", or "27L/268/04200".
std::string runway_text(const AirportSection &s)
{
    if (!s.hasRunway)
        return "";
    std::string text = span_text(s.runway.designator);
    text.erase(text.find_last_not_of(' ') + 1); // the designator's column is padded
    if (s.runway.heading.text) {
        text += '/';
        text += span_text(s.runway.heading);
        text += '/';
        text += span_text(s.runway.length);
    }
    return text;
}

std::string designator_of(const std::string &runway) { return runway.substr(0, runway.find('/')); }

// The plan's points; TOC and TOD only when `profile` asks for them.
std::vector<Point> points_of(const PlanView &view, bool profile = false)
{
    std::vector<Point> points;
    for (const RecordView &r : view.records) {
        Point p;
        p.kind = RecordField(r, WPT_KIND, 5);
        if (!profile && (p.kind == "TOC" || p.kind == "TOD"))
            continue;
        p.ident = RecordField(r, WPT_IDENT, WPT_IDENT_WIDTH);
        p.name = RecordField(r, WPT_NAME, WPT_NAME_WIDTH);
        p.lat = WaypointLatitude(r.text);
        p.lon = WaypointLongitude(r.text);
        p.altitude = WaypointAltitude(r.text);
        p.frequency = std::atof(RecordField(r, WPT_FREQUENCY, WPT_FREQUENCY_WIDTH).c_str());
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
    const AircraftPerformanceRecord &h = view.header;
    pugi::xml_document doc;
    pugi::xml_node gpx = doc.append_child("gpx");
    gpx.append_attribute("version") = "1.1";
    gpx.append_attribute("creator") = "fmcplan";
    gpx.append_attribute("xmlns") = "http://www.topografix.com/GPX/1/1";
    gpx.append_attribute("xmlns:fmcplan") = ExtensionNamespace;
    pugi::xml_node rte = gpx.append_child("rte");
    // TOC and TOD go too, with the header: the import keeps them where
    // they are rather than planning them anew.
    std::vector<Point> points = points_of(view, true);
    if (!points.empty())
        rte.append_child("name").text() = (points.front().ident + "-" + points.back().ident).c_str();
    // The plan's header, which no GPX element holds, in extensions of our
    // own that other programs skip.
    pugi::xml_node ext = rte.append_child("extensions");
    auto value = [&](const char *name, const std::string &text) {
        if (!text.empty())
            ext.append_child((std::string("fmcplan:") + name).c_str()).text() = text.c_str();
    };
    value("aircraft", h.aircraft);
    value("cruise_altitude", std::to_string(h.cruiseAltitude));
    value("cruise_speed", std::to_string(h.cruiseSpeed));
    value("climb_speed", std::to_string(h.climbSpeed));
    value("climb_rate", std::to_string(h.climbRate));
    value("descent_speed", std::to_string(h.descentSpeed));
    value("descent_rate", std::to_string(h.descentRate));
    value("departure_runway", runway_text(view.departure));
    value("arrival_runway", runway_text(view.arrival));
    for (const Point &p : points) {
        pugi::xml_node pt = rte.append_child("rtept");
        pt.append_attribute("lat") = fixed(p.lat, 9).c_str();
        pt.append_attribute("lon") = fixed(p.lon, 9).c_str();
        pt.append_child("ele").text() = fixed(p.altitude * 0.3048, 4).c_str(); // exact: whole feet
        pt.append_child("name").text() = p.ident.c_str();
        if (!p.name.empty())
            pt.append_child("desc").text() = p.name.c_str();
        pt.append_child("type").text() = p.kind.c_str();
        if (p.frequency > 0)
            pt.append_child("extensions").append_child("fmcplan:frequency").text() = fixed(p.frequency, 2).c_str();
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
        std::string departure = designator_of(runway_text(view.departure));
        std::string arrival = designator_of(runway_text(view.arrival));
        out += (a.kind == "APT" ? "ADEP " : "DEP ") + a.ident + "\n";
        if (!departure.empty())
            out += "DEPRWY RW" + departure + "\n";
        out += (b.kind == "APT" ? "ADES " : "DES ") + b.ident + "\n";
        if (!arrival.empty())
            out += "DESRWY RW" + arrival + "\n";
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

// Digits and the side letter of a designator, as MSFS writes a runway:
// "27L" is number 27, designator LEFT.
void msfs_runway(pugi::xml_node waypoint, const std::string &designator)
{
    size_t digits = 0;
    while (digits < designator.size() && designator[digits] >= '0' && designator[digits] <= '9')
        ++digits;
    if (digits == 0)
        return;
    waypoint.append_child("RunwayNumberFP").text() = designator.substr(0, digits).c_str();
    std::string side = designator.substr(digits);
    const char *word = side == "L" ? "LEFT" : side == "R" ? "RIGHT" : side == "C" ? "CENTER" : "NONE";
    waypoint.append_child("RunwayDesignatorFP").text() = word;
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
    std::string departure = designator_of(runway_text(view.departure));
    std::string arrival = designator_of(runway_text(view.arrival));
    if (!points.empty()) {
        // The ends are named as the departure and destination airports
        // only when they are airports.
        const Point &a = points.front(), &b = points.back();
        fp.append_child("Title").text() = (a.ident + " to " + b.ident).c_str();
        fp.append_child("FPType").text() = "IFR";
        fp.append_child("CruisingAlt").text() = std::to_string(view.header.cruiseAltitude).c_str();
        if (a.kind == "APT") {
            fp.append_child("DepartureID").text() = a.ident.c_str();
            fp.append_child("DepartureLLA").text() = position(a).c_str();
        }
        if (b.kind == "APT") {
            fp.append_child("DestinationID").text() = b.ident.c_str();
            fp.append_child("DestinationLLA").text() = position(b).c_str();
        }
        if (!departure.empty())
            fp.append_child("DeparturePosition").text() = departure.c_str();
        if (a.kind == "APT")
            fp.append_child("DepartureName").text() = a.name.c_str();
        if (b.kind == "APT")
            fp.append_child("DestinationName").text() = b.name.c_str();
    }
    pugi::xml_node version = fp.append_child("AppVersion");
    version.append_child("AppVersionMajor").text() = "10";
    version.append_child("AppVersionBuild").text() = "61472";
    for (size_t i = 0; i < points.size(); ++i) {
        const Point &p = points[i];
        pugi::xml_node w = fp.append_child("ATCWaypoint");
        // The id is the point's name where it has one; the ident is ICAOIdent.
        w.append_attribute("id") = (p.name.empty() ? p.ident : p.name).c_str();
        const char *type = p.kind == "APT" ? "Airport" : p.kind == "VOR" ? "VOR"
                           : p.kind == "NDB" ? "NDB" : "Intersection";
        w.append_child("ATCWaypointType").text() = type;
        w.append_child("WorldPosition").text() = position(p).c_str();
        if (i + 1 == points.size() && i > 0)
            msfs_runway(w, arrival);
        pugi::xml_node icao = w.append_child("ICAO");
        icao.append_child("ICAOIdent").text() = p.ident.c_str();
    }
    return xml_text(doc);
}

// Degrees and decimal minutes as FS2004 writes them ("N59* 52.720000'"),
// with minutes to a millionth, so that nothing is lost.
std::string fs9_angle(double v, bool latitude)
{
    double a = std::fabs(v);
    long long micro = std::llround(a * 60.0 * 1e6); // millionths of a minute
    char text[48];
    std::snprintf(text, sizeof text, "%c%lld* %lld.%06lld'", latitude ? (v < 0 ? 'S' : 'N') : (v < 0 ? 'W' : 'E'),
                  micro / 60000000, micro / 1000000 % 60, micro % 1000000);
    return text;
}

std::string to_fs9_pln(const PlanView &view)
{
    std::vector<Point> points = points_of(view);
    auto position = [](const Point &p) {
        char alt[32];
        std::snprintf(alt, sizeof alt, ", %+010.2f", (double)p.altitude);
        return fs9_angle(p.lat, true) + ", " + fs9_angle(p.lon, false) + alt;
    };
    std::string out = "[flightplan]\r\n";
    if (!points.empty()) {
        const Point &a = points.front(), &b = points.back();
        out += "title=" + a.ident + " to " + b.ident + "\r\n";
        out += "description=" + a.ident + ", " + b.ident + "\r\n";
        out += "type=IFR\r\nroutetype=0\r\n";
        out += "cruising_altitude=" + std::to_string(view.header.cruiseAltitude) + "\r\n";
        out += "departure_id=" + a.ident + ", " + position(a) + "\r\n";
        std::string departure = designator_of(runway_text(view.departure));
        if (!departure.empty())
            out += "departure_position=" + departure + "\r\n";
        out += "destination_id=" + b.ident + ", " + position(b) + "\r\n";
        out += "departure_name=" + a.name + "\r\n";
        out += "destination_name=" + b.name + "\r\n";
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const Point &p = points[i];
        const char *type = p.kind == "APT" ? "A" : p.kind == "VOR" ? "V" : p.kind == "NDB" ? "N" : "I";
        out += "waypoint." + std::to_string(i) + "=, " + p.ident + ", , " + p.name + ", " + type + ", " +
               position(p) + ",\r\n";
    }
    return out;
}

std::string to_ofp(const PlanView &view)
{
    std::vector<Point> points = points_of(view);
    pugi::xml_document doc;
    pugi::xml_node ofp = doc.append_child("OFP");
    pugi::xml_node general = ofp.append_child("general");
    general.append_child("initial_altitude").text() = std::to_string(view.header.cruiseAltitude).c_str();
    std::string route;
    for (size_t i = 1; i + 1 < points.size(); ++i)
        route += (route.empty() ? "" : " ") + points[i].ident;
    general.append_child("route").text() = route.empty() ? "DCT" : route.c_str();
    if (points.size() < 2)
        return xml_text(doc);
    auto airport = [&](const char *tag, const Point &p, const AirportSection &section) {
        pugi::xml_node n = ofp.append_child(tag);
        n.append_child("icao_code").text() = p.ident.c_str();
        n.append_child("pos_lat").text() = fixed(p.lat, 9).c_str();
        n.append_child("pos_long").text() = fixed(p.lon, 9).c_str();
        n.append_child("elevation").text() = std::to_string(p.altitude).c_str();
        n.append_child("plan_rwy").text() = designator_of(runway_text(section)).c_str();
        n.append_child("name").text() = p.name.c_str();
    };
    airport("origin", points.front(), view.departure);
    airport("destination", points.back(), view.arrival);
    // The navlog: every point after the origin, the destination last. TOC
    // and TOD are left out, so that the importer plans them anew from the
    // header rather than taking a profile the export cannot carry whole.
    pugi::xml_node navlog = ofp.append_child("navlog");
    for (size_t i = 1; i < points.size(); ++i) {
        const Point &p = points[i];
        pugi::xml_node fix = navlog.append_child("fix");
        fix.append_child("ident").text() = p.ident.c_str();
        fix.append_child("name").text() = p.name.c_str();
        const char *type = p.kind == "APT" ? "apt" : p.kind == "VOR" ? "vor" : p.kind == "NDB" ? "ndb" : "wpt";
        fix.append_child("type").text() = type;
        if (p.frequency > 0)
            fix.append_child("frequency").text() = fixed(p.frequency, 2).c_str();
        fix.append_child("pos_lat").text() = fixed(p.lat, 9).c_str();
        fix.append_child("pos_long").text() = fixed(p.lon, 9).c_str();
        fix.append_child("altitude_feet").text() = std::to_string(p.altitude).c_str();
    }
    return xml_text(doc);
}

// What `format` cannot carry of this plan, one line each; empty when the
// import of the export gives every record back.
std::vector<std::string> dropped_by(const PlanView &view, const std::string &format)
{
    std::vector<std::string> dropped;
    if (format == "gpx")
        return dropped;
    const AircraftPerformanceRecord &h = view.header;
    std::vector<Point> points = points_of(view);
    auto any = [&](auto test) { return std::any_of(points.begin(), points.end(), test); };
    if (format == "fms" && any([](const Point &p) { return !p.name.empty(); }))
        dropped.push_back("waypoint names (an X-Plane plan has no field for them)");
    if (format == "ofp" && !points.empty() && (points.front().kind != "APT" || points.back().kind != "APT"))
        dropped.push_back("the kind of the route's first or last point (an OFP's origin and destination "
                          "are airports)");
    if (format != "ofp" && any([](const Point &p) { return p.frequency > 0; }))
        dropped.push_back("navaid frequencies");
    if (format == "fms" && !any([&](const Point &p) { return p.altitude == h.cruiseAltitude; }))
        dropped.push_back("the cruise altitude " + std::to_string(h.cruiseAltitude) +
                          " ft (an X-Plane plan carries it only as the altitude of a waypoint at cruise)");
    for (const AirportSection *s : {&view.departure, &view.arrival}) {
        std::string runway = runway_text(*s);
        const char *which = s == &view.departure ? "departure" : "arrival";
        if (format == "fs9-pln" && s == &view.arrival && !runway.empty())
            dropped.push_back("the arrival runway " + runway + " (an FS2004 plan has no field for it)");
        else if (runway.find('/') != std::string::npos)
            dropped.push_back(std::string("the ") + which + " runway's heading and length (" + runway +
                              "; its designator is kept)");
    }
    // The profile's A320 figures (the cruise speed: that of the cruise
    // altitude, or 250 kt where the FMC flies it below 10,000 ft).
    if (h.climbSpeed != a320::ClimbSpeed ||
        (h.cruiseSpeed != CruiseSpeedAt(h.cruiseAltitude) && h.cruiseSpeed != SpeedLimitKt) ||
        h.descentSpeed != a320::DescentSpeed || h.climbRate != a320::ClimbRate ||
        h.descentRate != a320::DescentRate)
        dropped.push_back("the header's speeds and rates (climb " + std::to_string(h.climbSpeed) + " kt " +
                          std::to_string(h.climbRate) + " ft/min, cruise " + std::to_string(h.cruiseSpeed) +
                          " kt, descent " + std::to_string(h.descentSpeed) + " kt " +
                          std::to_string(h.descentRate) +
                          " ft/min): import takes the A320 figures unless given them as options");
    if (std::string(h.aircraft) != DefaultAircraft)
        dropped.push_back(std::string("the aircraft \"") + h.aircraft + "\"");
    return dropped;
}

} // namespace

const std::vector<std::string> &ExportFormats()
{
    static const std::vector<std::string> formats = {"gpx", "fms", "xml-pln", "fs9-pln", "ofp"};
    return formats;
}

std::string ExportPlan(const std::string &bytes, const std::string &format, std::vector<std::string> *dropped)
{
    PlanView view = ReadPlanView(bytes);
    std::string text = format == "gpx"       ? to_gpx(view)
                       : format == "fms"     ? to_fms(view)
                       : format == "xml-pln" ? to_xml_pln(view)
                       : format == "fs9-pln" ? to_fs9_pln(view)
                       : format == "ofp"     ? to_ofp(view)
                                             : std::string();
    if (dropped != nullptr && !text.empty())
        *dropped = dropped_by(view, format);
    return text;
}

} // namespace fmcplan
