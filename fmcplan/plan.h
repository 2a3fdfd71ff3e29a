// A plan as the FMC will read it: header values, the departure and arrival
// sections, and the waypoint records with their cumulative distances and
// times. BuildPlan makes one from an imported route (names and idents made
// fit, close points merged, the vertical profile placed); WritePlanText
// writes it in the FMC's fixed-width format.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fmcplan/route.h"

namespace fmcplan {

// What the command line may set; anything left empty comes from the source
// or, failing that, from the A320 figures of the profile.
struct PlanOptions {
    std::optional<std::string> aircraft;
    std::optional<double> cruiseAltitude; // feet
    std::optional<double> climbRate, descentRate;             // feet per minute
    std::optional<double> climbSpeed, cruiseSpeed, descentSpeed; // knots
    std::optional<std::string> departureRunway; // a whole runway field, "27L/268/04200"
    std::optional<std::string> arrivalRunway;
};

struct PlanRecord {
    std::string kind;  // APT, VOR, NDB, FIX, TOC, TOD
    std::string ident; // at most 5 of A-Z and 0-9; "*****" for TOC and TOD
    std::string name;  // printable ASCII, at most 25 characters
    double frequency = 0; // MHz; 0 for none
    double latitude = 0, longitude = 0;
    int altitude = 0;   // feet
    int course = 0;     // whole degrees, 1 to 360
    double distance = 0; // NM from record 0
    int minutes = 0;     // elapsed from record 0
};

struct Plan {
    std::string aircraft;
    int cruiseSpeed = 0, cruiseAltitude = 0, climbRate = 0, descentRate = 0, climbSpeed = 0,
        descentSpeed = 0;
    std::string departureRunway, arrivalRunway; // runway field texts; may be empty
    std::vector<PlanRecord> records;
    std::vector<std::string> warnings;
};

// The cruise altitude of a route whose source gives none (the speeds and
// rates are the profile's: vertical_profile.h).
inline constexpr double DefaultCruiseAltitude = 35000;
inline constexpr const char *DefaultAircraft = "Airbus A320-214";
// The FMC holds at most this many records.
inline constexpr size_t MaxPlanRecords = 255;
// A waypoint at or beyond this latitude (either hemisphere) is too near a
// pole to fly to or past: courses there turn all round within a few miles.
inline constexpr double PolarLatitude = 89.5;

// Builds the plan; throws ImportError (naming `path`) when the route cannot
// become one (fewer than two points left, more records than the FMC holds).
Plan BuildPlan(const Route &route, const PlanOptions &options, const std::string &path);

// The FMC's plan text: CR LF line ends, 105-byte records.
std::string WritePlanText(const Plan &plan);
// One record's 103 characters.
std::string FormatRecord(const PlanRecord &record);
// "N33 56 33.00" / "W118 24 28.79": degrees, minutes, seconds to 0.01".
std::string FormatLatitude(double degrees);
std::string FormatLongitude(double degrees);
// True when `text` is a whole runway field: designator of 1 to 3
// characters, "/", 3 digits, "/", 5 digits.
bool IsRunwayField(const std::string &text);

} // namespace fmcplan
