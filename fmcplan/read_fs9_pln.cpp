// Reader of the INI-style .pln of FS2000 to FS2004: the [flightplan]
// section's cruising_altitude and waypoint.N lines ("region, ident, , name,
// TYPE, lat, lon, +altitude, airway", the region sometimes left out), with
// positions in degrees and decimal minutes and "*" or "°" as degree sign.
// Waypoints are taken in the order of their numbers.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "fmcplan/lines.h"
#include "fmcplan/numbers.h"
#include "fmcplan/sources.h"

namespace fmcplan {

static std::string lower(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = (char)std::tolower((unsigned char)c);
    return out;
}

static PointKind kind_of(std::string_view type)
{
    switch (type.empty() ? ' ' : std::toupper((unsigned char)type[0])) {
    case 'A': return PointKind::Airport;
    case 'V': return PointKind::Vor;
    case 'N': return PointKind::Ndb;
    case 'U': return PointKind::User;
    default: return PointKind::Fix;
    }
}

Route ReadFs9Pln(std::string_view text, const std::string &path)
{
    Route route;
    route.format = "fs9-pln";
    std::map<long, RoutePoint> points;
    bool inPlan = false;
    for (const TextLine &line : SplitLines(text)) {
        std::string_view s = line.text;
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        if (s.empty() || s[0] == ';')
            continue;
        if (s[0] == '[') {
            inPlan = lower(s).rfind("[flightplan]", 0) == 0;
            continue;
        }
        size_t eq = s.find('=');
        if (!inPlan || eq == std::string_view::npos)
            continue;
        std::string key = lower(s.substr(0, eq));
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        std::string_view value = s.substr(eq + 1);
        if (key == "title") {
            route.title = std::string(value);
        } else if (key == "cruising_altitude") {
            if (auto alt = ParseNumber(value); alt && *alt > 0)
                route.cruiseAltitude = *alt;
        } else if (key == "departure_position") {
            std::string_view v = value;
            while (!v.empty() && v.front() == ' ')
                v.remove_prefix(1);
            if (!v.empty() && v.size() <= 3 && std::isdigit((unsigned char)v[0]))
                route.departureRunway = std::string(v);
        } else if (key.rfind("waypoint.", 0) == 0) {
            auto number = ParseNumber(key.substr(9));
            // Waypoint numbers are small whole numbers; anything else is not a
            // waypoint line this reader can order.
            if (!number || *number < 0 || *number > 99999 || *number != std::floor(*number))
                Refuse(path, line.number, "waypoint key \"" + key + "\" has no number");
            std::vector<std::string_view> f = SplitTrimmed(value, ',');
            // The position is the first latitude field (N or S, a digit)
            // that follows a TYPE field and comes before a longitude field
            // (E or W, a digit), both reading as angles; type, ident
            // and name stand before it. An ident or a name written like a
            // position ("N5930", "N59 30 W001 30") is thus never taken for
            // one.
            auto starts = [](std::string_view field, char a, char b) {
                return field.size() > 1 && (field[0] == a || field[0] == b) &&
                       std::isdigit((unsigned char)field[1]);
            };
            auto is_type = [](std::string_view field) {
                return !field.empty() && std::strchr("AVNIUavniu", field[0]) != nullptr &&
                       std::all_of(field.begin(), field.end(), [](char c) { return std::isalpha((unsigned char)c); });
            };
            auto find = [&](bool readable) {
                size_t at = 1;
                while (at + 1 < f.size() &&
                       !(is_type(f[at - 1]) && starts(f[at], 'N', 'S') && starts(f[at + 1], 'E', 'W') &&
                         (!readable || (ParseAngle(f[at], true) && ParseAngle(f[at + 1], false)))))
                    ++at;
                return at;
            };
            // A position of that shape that does not read is said as such.
            size_t lat = find(true);
            if (lat + 1 >= f.size())
                lat = find(false);
            if (lat < 2 || lat + 1 >= f.size())
                Refuse(path, line.number, "cannot find the position of this waypoint");
            RoutePoint p;
            p.where = "line " + std::to_string(line.number);
            p.kind = kind_of(f[lat - 1]);
            if (lat >= 5) {        // region, ident, , name, TYPE
                p.ident = std::string(f[lat - 4]);
                p.name = std::string(f[lat - 2]);
            } else if (lat == 4) { // region, ident, name, TYPE
                p.ident = std::string(f[1]);
                p.name = std::string(f[2]);
            } else {               // ident, [name,] TYPE
                p.ident = std::string(f[0]);
                if (lat == 3)
                    p.name = std::string(f[1]);
            }
            if (p.ident.empty())
                p.ident = p.name;
            auto la = ParseAngle(f[lat], true);
            auto lo = ParseAngle(f[lat + 1], false);
            if (!la || !lo)
                Refuse(path, line.number,
                       "cannot read the position \"" + std::string(f[lat]) + ", " +
                           std::string(f[lat + 1]) + "\"");
            p.latitude = *la;
            p.longitude = *lo;
            if (lat + 2 < f.size())
                if (auto alt = ParseNumber(f[lat + 2]); alt && (*alt != 0 || p.kind == PointKind::Airport))
                    p.altitude = *alt;
            if (points.count((long)*number))
                Refuse(path, line.number, "waypoint." + std::to_string((long)*number) + " occurs twice");
            points[(long)*number] = p;
        }
    }
    for (auto &[n, p] : points)
        route.points.push_back(p);
    if (route.points.size() < 2)
        Refuse(path, 0, "the [flightplan] section has fewer than two waypoint lines");
    return route;
}

} // namespace fmcplan
