// The show table, read with the gauge's plan readers.
#include <cmath>
#include <cstdio>

#include "fmcplan/plan_view.h"
#include "fmcplan/show.h"

namespace fmcplan {

static std::string span_text(const PlanSpan &s)
{
    return s.text ? std::string(s.text, s.length) : std::string();
}

// Degrees and decimal minutes: "N33°56.55'" written with ASCII as N33 56.55.
static std::string dm(double value, bool latitude)
{
    char hemi = latitude ? (value < 0 ? 'S' : 'N') : (value < 0 ? 'W' : 'E');
    double a = std::fabs(value);
    if (!(a <= 999)) // the readers take any digits; show what cannot be a position as such
        return "?";
    int d = (int)a;
    double m = (a - d) * 60.0;
    if (m >= 59.995) {
        ++d;
        m = 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, latitude ? "%c%02d %05.2f" : "%c%03d %05.2f", hemi, d, m);
    return text;
}

std::string ShowPlan(const std::string &bytes)
{
    PlanView view = ReadPlanView(bytes);
    const AircraftPerformanceRecord &h = view.header;
    std::string out;
    char line[256];
    out += std::string("aircraft ") + h.aircraft + "\n";
    std::snprintf(line, sizeof line,
                  "cruise %d ft at %d kt; climb %d ft/min at %d kt; descent %d ft/min at %d kt\n",
                  h.cruiseAltitude, h.cruiseSpeed, h.climbRate, h.climbSpeed, h.descentRate,
                  h.descentSpeed);
    out += line;
    auto section = [&](const char *what, const AirportSection &s) {
        std::string rw = s.hasRunway ? span_text(s.runway.designator) : "";
        if (s.hasRunway && s.runway.heading.text)
            rw += " heading " + span_text(s.runway.heading);
        if (s.hasRunway && s.runway.length.text)
            rw += " length " + span_text(s.runway.length);
        out += std::string(what) + " " + (s.found ? span_text(s.airport) : "(none)") + " runway " +
               (rw.empty() ? "-" : rw) + "\n";
    };
    section("departure", view.departure);
    section("arrival  ", view.arrival);
    out += "  # kind ident name                      latitude    longitude    altitude crs    leg    total  time\n";
    double previous = 0;
    for (size_t i = 0; i < view.records.size(); ++i) {
        const RecordView &r = view.records[i];
        double total = WaypointDistance(r.text);
        std::snprintf(line, sizeof line, "%3zu %-4s %-5s %-25s %-11s %-12s %6d %03d %6.1f %8.1f %02d:%02d\n",
                      i, RecordField(r, WPT_KIND, 5).c_str(), RecordField(r, WPT_IDENT, 5).c_str(),
                      RecordField(r, WPT_NAME, WPT_NAME_WIDTH).c_str(),
                      dm(WaypointLatitude(r.text), true).c_str(),
                      dm(WaypointLongitude(r.text), false).c_str(), WaypointAltitude(r.text),
                      WaypointCourse(r.text), i == 0 ? 0.0 : total - previous, total,
                      WaypointHours(r.text), WaypointMinutes(r.text));
        out += line;
        previous = total;
    }
    std::snprintf(line, sizeof line, "%zu records\n", view.records.size());
    out += line;
    return out;
}

} // namespace fmcplan
