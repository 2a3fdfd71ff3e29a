// Writes a Plan in the FMC's fixed-width plan format: header keys, the
// [DEPARTURE] and [ARRIVAL] sections, then [WAYPOINTS] with one 103-column
// record a line, every line ended by CR LF.
#include <cmath>
#include <cstdio>

#include "fmcplan/plan.h"

namespace fmcplan {

// Hundredths of an arc-second, rounded half away from zero.
static void split_angle(double degrees, int *d, int *m, int *hundredths)
{
    long long total = std::llround(std::fabs(degrees) * 360000.0);
    *d = (int)(total / 360000);
    *m = (int)(total / 6000 % 60);
    *hundredths = (int)(total % 6000);
}

static std::string format_angle(double degrees, char positive, char negative, int degreeDigits)
{
    int d, m, h;
    split_angle(degrees, &d, &m, &h);
    char text[32];
    std::snprintf(text, sizeof text, "%c%0*d %02d %02d.%02d",
                  (degrees < 0 && (d || m || h)) ? negative : positive, degreeDigits, d, m,
                  h / 100, h % 100);
    return text;
}

std::string FormatLatitude(double degrees) { return format_angle(degrees, 'N', 'S', 2); }
std::string FormatLongitude(double degrees) { return format_angle(degrees, 'E', 'W', 3); }

// `text` cut or blank-padded to `width`.
static std::string field(const std::string &text, size_t width)
{
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

std::string FormatRecord(const PlanRecord &r)
{
    char number[32];
    std::string line;
    line += field(r.kind, 5);
    line += field(r.ident, 5);
    line += "  ";
    line += field(r.name, 25);
    line += " ";
    std::snprintf(number, sizeof number, "%06.2f", r.frequency > 0 && r.frequency < 1000 ? r.frequency : 0.0);
    line += field(number, 6);
    line += "  ";
    line += field(FormatLatitude(r.latitude), 14);
    line += field(FormatLongitude(r.longitude), 14);
    line += " ";
    int altitude = r.altitude < -9999 ? -9999 : r.altitude > 99999 ? 99999 : r.altitude;
    std::snprintf(number, sizeof number, "%5d", altitude);
    line += field(number, 5);
    line += "  ";
    std::snprintf(number, sizeof number, "%03d", r.course);
    line += field(number, 3);
    line += "  ";
    std::snprintf(number, sizeof number, "%.1f", r.distance);
    line += field(number, 8);
    int hours = r.minutes / 60, minutes = r.minutes % 60;
    if (hours > 99)
        hours = 99, minutes = 59;
    std::snprintf(number, sizeof number, "%02d:%02d", hours, minutes);
    line += field(number, 5);
    line += "   ";
    return line;
}

bool IsRunwayField(const std::string &t)
{
    size_t slash = t.find('/');
    if (slash == std::string::npos || slash == 0 || slash > 3 || t.size() != slash + 10 ||
        t[slash + 4] != '/')
        return false;
    for (size_t i = slash + 1; i < t.size(); ++i)
        if (i != slash + 4 && !(t[i] >= '0' && t[i] <= '9'))
            return false;
    return true;
}

// The designator padded to three columns, as the readers expect when the
// heading and length follow.
static std::string runway_text(const std::string &runway)
{
    if (!IsRunwayField(runway))
        return runway.substr(0, 3);
    size_t slash = runway.find('/');
    return field(runway.substr(0, slash), 3) + runway.substr(slash);
}

std::string WritePlanText(const Plan &plan)
{
    std::string out;
    auto line = [&out](const std::string &s) { out += s + "\r\n"; };
    line("AIRCRAFT=" + plan.aircraft);
    line("CRUISE_SPEED=" + std::to_string(plan.cruiseSpeed));
    line("CRUISE_ALTITUDE=" + std::to_string(plan.cruiseAltitude));
    line("CLIMB_RATE=" + std::to_string(plan.climbRate));
    line("DESCENT_RATE=" + std::to_string(plan.descentRate));
    line("CLIMB_SPEED=" + std::to_string(plan.climbSpeed));
    line("DESCENT_SPEED=" + std::to_string(plan.descentSpeed));
    line("");
    const PlanRecord *first = plan.records.empty() ? nullptr : &plan.records.front();
    const PlanRecord *last = plan.records.empty() ? nullptr : &plan.records.back();
    line("[DEPARTURE]");
    line("AIRPORT=" + field(first ? first->ident : "", 5));
    line("RUNWAY=" + runway_text(plan.departureRunway));
    line("");
    line("[ARRIVAL]");
    line("AIRPORT=" + field(last ? last->ident : "", 5));
    line("RUNWAY=" + runway_text(plan.arrivalRunway));
    line("");
    line("[WAYPOINTS]");
    for (const PlanRecord &r : plan.records)
        line(FormatRecord(r));
    return out;
}

} // namespace fmcplan
