// The flight plan as `simhost fly` reads it: the header speeds and cruise
// altitude, the departure runway's heading and the waypoint records (kind,
// ident, position, altitude, course, cumulative distance and time), read by
// the plan format's fixed columns, independently of the FMC's own reader.
// Pure functions, no state.
#pragma once

#include <string>
#include <vector>

struct PlanWaypoint {
    std::string kind;   // columns 0-4, blanks cut ("VOR", "TOC", ...)
    std::string ident;  // columns 5-9, blanks cut ("*****" for TOC, TOD, ...)
    std::string label;  // the ident, or the kind for a point without one, as the FMC shows it
    double lat = 0.0, lon = 0.0; // degrees, north and east positive
    double altitudeFt = 0.0;
    int course = 0;
    double distanceNm = 0.0; // from the first record, along the route
    int minutes = 0;         // planned elapsed time from the first record
};

struct FlyPlan {
    std::string path;
    std::string name; // the file name without its extension, as the FMC lists it
    int cruiseAltitude = 0, cruiseSpeed = 0, climbSpeed = 0, descentSpeed = 0;
    int runwayHeading = -1; // the departure runway's, or -1 when the plan gives none
    std::vector<PlanWaypoint> waypoints;
};

// Reads a plan file (a regular file of at most 16 MiB). False, with the
// reason in `error`, when it cannot be read or holds fewer than two
// waypoints.
bool ReadFlyPlan(const std::string &path, FlyPlan *plan, std::string *error);
// The same for a plan's text already read; `path` names it.
bool ReadFlyPlanText(const std::string &text, const std::string &path, FlyPlan *plan, std::string *error);

// Parses the plan's position texts ("N33 56 33.00", "W118 24 28.79") into
// signed degrees.
double PlanLatitude(const std::string &text);
double PlanLongitude(const std::string &text);
