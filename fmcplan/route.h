// The route every source format is read into before it becomes a plan: the
// points in order with what the source says about each, and the route-wide
// values a source may carry (cruise altitude, runways, a vertical profile of
// its own). Readers fill it; the profile and the plan writer consume it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fmcplan {

enum class PointKind { Airport, Vor, Ndb, Fix, User, Toc, Tod };

struct RoutePoint {
    PointKind kind = PointKind::Fix;
    std::string ident;               // as the source writes it (UTF-8)
    std::string name;                // long name, UTF-8; may be empty
    double latitude = 0;             // degrees, north positive
    double longitude = 0;            // degrees, east positive
    std::optional<double> altitude;  // feet, when the source gives one
    std::optional<double> frequency; // MHz, for VORs whose source gives one
    std::string where;               // "line 12" or "element <fix> at line 40"
};

struct Route {
    std::string format; // the source format's name, as --format spells it
    std::vector<RoutePoint> points;
    std::string title;
    std::optional<double> cruiseAltitude;     // feet
    std::optional<double> departureElevation; // feet
    std::optional<double> arrivalElevation;   // feet
    // A designator ("27L"), or a whole runway field ("27L/268/04200") when
    // the source carries one; empty when unknown.
    std::string departureRunway;
    std::string arrivalRunway;
    // The plan header's values when the source carries them (the GPX
    // extensions fmcplan's export writes); the command line's options come
    // first, the A320 figures when neither gives one.
    std::optional<double> climbSpeed, cruiseSpeed, descentSpeed; // knots
    std::optional<double> climbRate, descentRate;                // feet per minute
    std::optional<std::string> aircraft;
    bool hasProfile = false; // the source placed its own TOC and TOD points
    std::vector<std::string> warnings;
};

// A source that cannot be imported. The text already names the file and the
// line or element where the fault lies.
struct ImportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace fmcplan
