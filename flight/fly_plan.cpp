// Reading a flight plan for `simhost fly`: header keys by substring, the
// departure runway, and the waypoint records line by line by fixed columns.
// No state.
#include "flight/fly_plan.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "toolfile/whole_file.h"

static std::string trimmed(const std::string &text)
{
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

static std::string columns(const std::string &line, size_t from, size_t count)
{
    return from < line.size() ? line.substr(from, count) : std::string();
}

static int header_int(const std::string &text, const char *key)
{
    size_t at = text.find(key);
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + std::string(key).size());
}

// Degrees, minutes and seconds from fixed offsets after the hemisphere letter.
static double sexagesimal(const std::string &text, size_t minutesAt, size_t secondsAt)
{
    if (text.empty())
        return 0.0;
    double degrees = std::atof(columns(text, 1, minutesAt - 2).c_str());
    double minutes = std::atof(columns(text, minutesAt, 2).c_str());
    double seconds = std::atof(columns(text, secondsAt, 8).c_str());
    return degrees + minutes / 60.0 + seconds / 3600.0;
}

double PlanLatitude(const std::string &text)
{
    double value = sexagesimal(text, 4, 7);
    return !text.empty() && text[0] == 'S' ? -value : value;
}

double PlanLongitude(const std::string &text)
{
    double value = sexagesimal(text, 5, 8);
    return !text.empty() && text[0] == 'W' ? -value : value;
}

static PlanWaypoint waypoint_of(const std::string &line)
{
    PlanWaypoint w;
    w.kind = trimmed(columns(line, 0, 5));
    w.ident = trimmed(columns(line, 5, 5));
    w.label = w.ident == "*****" ? w.kind : w.ident;
    w.lat = PlanLatitude(columns(line, 46, 14));
    w.lon = PlanLongitude(columns(line, 60, 14));
    w.altitudeFt = std::atof(columns(line, 75, 5).c_str());
    w.course = std::atoi(columns(line, 82, 3).c_str());
    w.distanceNm = std::atof(columns(line, 87, 8).c_str());
    w.minutes = std::atoi(columns(line, 95, 2).c_str()) * 60 + std::atoi(columns(line, 98, 2).c_str());
    return w;
}

bool ReadFlyPlan(const std::string &path, FlyPlan *plan, std::string *error)
{
    std::string text, why;
    if (!toolfile::ReadPlanFile(path, &text, &why)) {
        *error = "cannot read the plan " + path + ": " + why;
        return false;
    }
    return ReadFlyPlanText(text, path, plan, error);
}

bool ReadFlyPlanText(const std::string &text, const std::string &path, FlyPlan *plan, std::string *error)
{
    *plan = FlyPlan();
    plan->path = path;
    plan->name = std::filesystem::path(path).stem().string();
    plan->cruiseAltitude = header_int(text, "CRUISE_ALTITUDE=");
    plan->cruiseSpeed = header_int(text, "CRUISE_SPEED=");
    plan->climbSpeed = header_int(text, "CLIMB_SPEED=");
    plan->descentSpeed = header_int(text, "DESCENT_SPEED=");

    // The departure runway: "RUNWAY=25R/263/12923", the heading after the
    // first slash.
    size_t departure = text.find("[DEPARTURE]");
    size_t runway = departure == std::string::npos ? departure : text.find("RUNWAY=", departure);
    if (runway != std::string::npos) {
        std::string value = text.substr(runway + 7, text.find('\n', runway) - runway - 7);
        size_t slash = value.find('/');
        if (slash != std::string::npos && slash + 1 < value.size() &&
            std::isdigit((unsigned char)value[slash + 1]))
            plan->runwayHeading = std::atoi(value.c_str() + slash + 1) % 360;
    }

    size_t section = text.find("[WAYPOINTS]");
    if (section != std::string::npos) {
        std::istringstream lines(text.substr(section));
        std::string line;
        std::getline(lines, line); // the section header
        while (std::getline(lines, line))
            if (trimmed(line).size() >= 60)
                plan->waypoints.push_back(waypoint_of(line));
    }
    if (plan->waypoints.size() < 2) {
        *error = "the plan " + path + " holds fewer than two waypoints";
        return false;
    }
    return true;
}
