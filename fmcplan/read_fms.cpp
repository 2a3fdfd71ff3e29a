// Reader of X-Plane's .fms plans, versions 3 and 1100. Every line whose
// first field is a point type (1 airport, 2 NDB, 3 VOR, 11 fix, 13 and 28
// latitude/longitude points) is a point: "type ident via altitude lat lon"
// in 1100, "type ident altitude lat lon" in 3. The file is read to its end
// rather than trusting NUMENR; the "0 ----" end line of version 3 is
// skipped. DEPRWY gives the departure runway.
#include <string>

#include "fmcplan/lines.h"
#include "fmcplan/numbers.h"
#include "fmcplan/sources.h"

namespace fmcplan {

Route ReadFms(std::string_view text, const std::string &path)
{
    Route route;
    route.format = "fms";
    std::vector<TextLine> lines = SplitLines(text);
    int version = 0;
    int headerLines = 0;
    for (const TextLine &line : lines) {
        std::vector<std::string_view> f = SplitBlanks(line.text);
        if (f.empty())
            continue;
        if (headerLines < 2) { // "I" or "A", then "1100 Version" or "3 version"
            if (++headerLines == 2) {
                auto v = ParseNumber(f[0]);
                version = v && (*v == 3 || *v == 1100) ? (int)*v : 0;
                if (version != 3 && version != 1100)
                    Refuse(path, line.number,
                           "X-Plane plan version \"" + std::string(f[0]) +
                               "\" is not one this tool reads (3 or 1100)");
            }
            continue;
        }
        if ((f[0] == "DEPRWY" || f[0] == "DESRWY") && f.size() > 1) {
            std::string rwy(f[1]);
            if (rwy.rfind("RW", 0) == 0)
                rwy = rwy.substr(2);
            (f[0] == "DEPRWY" ? route.departureRunway : route.arrivalRunway) = rwy;
            continue;
        }
        auto type = ParseNumber(f[0]);
        if (!type)
            continue; // a keyword line of the header
        int t = *type >= 0 && *type <= 99 ? (int)*type : -1;
        if (t == 0)
            continue; // version 3's end line
        size_t need = version == 1100 ? 6 : 5;
        if (f.size() < need) {
            if (version == 3 && f.size() == 1)
                continue; // version 3's "1" and point count lines
            Refuse(path, line.number, "a point line needs " + std::to_string(need) +
                                          " fields: type, ident, " +
                                          (version == 1100 ? "via, " : "") +
                                          "altitude, latitude, longitude");
        }
        RoutePoint p;
        p.where = "line " + std::to_string(line.number);
        switch (t) {
        case 1: p.kind = PointKind::Airport; break;
        case 2: p.kind = PointKind::Ndb; break;
        case 3: p.kind = PointKind::Vor; break;
        case 11: p.kind = PointKind::Fix; break;
        case 13: case 28: p.kind = PointKind::User; break;
        default:
            Refuse(path, line.number, "unknown point type " + std::string(f[0]));
        }
        p.ident = std::string(f[1]);
        size_t a = version == 1100 ? 3 : 2;
        auto alt = ParseNumber(f[a]);
        auto lat = ParseNumber(f[a + 1]);
        auto lon = ParseNumber(f[a + 2]);
        if (!alt || !lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180)
            Refuse(path, line.number, "cannot read the altitude and position of " + p.ident);
        p.latitude = *lat;
        p.longitude = *lon;
        if (*alt != 0 || p.kind == PointKind::Airport)
            p.altitude = *alt;
        route.points.push_back(p);
    }
    if (version == 0)
        Refuse(path, 0, "no X-Plane version line");
    if (route.points.size() < 2)
        Refuse(path, 0, "fewer than two points");
    return route;
}

} // namespace fmcplan
