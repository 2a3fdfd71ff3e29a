// Writing a flight's key-event log and track, each file replaced whole, and
// their lines for a writer that adds to them as the flight goes on.
// No state.
#include "flight/fly_record.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "toolfile/whole_file.h"

namespace {

// Appends printf-style text to `out`, however long it comes out.
__attribute__((format(printf, 2, 3))) void append(std::string *out, const char *format, ...)
{
    char line[512];
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    int n = std::vsnprintf(line, sizeof line, format, args);
    if (n > 0 && (size_t)n < sizeof line) {
        out->append(line, (size_t)n);
    } else if (n > 0) {
        size_t at = out->size();
        out->resize(at + (size_t)n + 1);
        std::vsnprintf(out->data() + at, (size_t)n + 1, format, again);
        out->resize(at + (size_t)n);
    }
    va_end(again);
    va_end(args);
}

} // namespace

std::string ClockText(double seconds)
{
    long whole = seconds > 0.0 ? std::lround(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

std::string EventLogHeader() { return "# time (simulated, since EXEC)  event  value  from  what it does\n"; }

std::string EventLogLine(const LoggedEvent &e)
{
    const KeyEvent &key = e.applied.key;
    const char *name = simhost::KeyEventName(key.event);
    char from[24];
    if (key.thread == 0)
        std::snprintf(from, sizeof from, "panel");
    else
        std::snprintf(from, sizeof from, "thread %d", key.thread);
    std::string line;
    append(&line, "%s %9.2f  0x%05x %5u  %-9s %s%s\n", ClockText(e.time).c_str(), e.time, key.event, key.value,
           from, name != nullptr ? name : "?", e.applied.modelled ? "" : "  (not modelled)");
    return line;
}

std::string TrackCsvHeader()
{
    return "time_s,lat_deg,lon_deg,altitude_ft,speed_kt,heading_deg,vs_fpm,"
           "sel_heading,sel_altitude,sel_vs,sel_speed,ap,athr,hdg_mode,alt_hold,phase,to,"
           "tas_kt,gs_kt,track_deg,mach\n";
}

std::string TrackCsvLine(const TrackSample &s)
{
    std::string line;
    append(&line, "%.1f,%.6f,%.6f,%.0f,%.1f,%.1f,%.0f,%.0f,%.0f,%.0f,%.0f,%d,%d,%d,%d,%s,%d,%.1f,%.1f,%.1f,%.3f\n",
           s.time, s.lat, s.lon, s.altitudeFt, s.speedKt, s.heading, s.vsFpm, s.selectedHeading, s.selectedAltitude,
           s.selectedVs, s.selectedSpeed, s.autopilot, s.autothrottle, s.headingMode, s.altitudeHold, s.phase, s.to,
           s.trueAirspeedKt, s.groundSpeedKt, s.trackDeg, s.mach);
    return line;
}

bool WriteEventLog(const std::string &path, const FlightRecord &record, std::string *why)
{
    std::string text = EventLogHeader();
    size_t setting = 0;
    auto settings_until = [&](double time) {
        for (; setting < record.settings.size() && record.settings[setting].time <= time; ++setting) {
            const PanelSetting &s = record.settings[setting];
            append(&text, "%s %9.2f  click         panel     %s\n", ClockText(s.time).c_str(), s.time,
                   s.what.c_str());
        }
    };
    size_t overspeed = 0;
    auto overspeedLine = [&](const OverspeedEpisode &o) {
        append(&text,
               "%s %9.2f  overspeed for %s: up to %.0f kt past the limit of %.0f kt "
               "(Mach %.2f asked at %.0f ft)\n",
               ClockText(o.start).c_str(), o.start, ClockText(o.end - o.start).c_str(), o.largestKt,
               o.limitKt, o.largestMach, o.altitudeFt);
    };
    for (const LoggedEvent &e : record.events) {
        for (; overspeed < record.overspeeds.size() && record.overspeeds[overspeed].start <= e.time; ++overspeed)
            overspeedLine(record.overspeeds[overspeed]);
        settings_until(e.time);
        text += EventLogLine(e);
    }
    for (; overspeed < record.overspeeds.size(); ++overspeed)
        overspeedLine(record.overspeeds[overspeed]);
    settings_until(1e300);
    std::string reason;
    return toolfile::WriteWholeFile(path, text, why != nullptr ? why : &reason);
}

bool WriteTrackCsv(const std::string &path, const FlightRecord &record, std::string *why)
{
    std::string text = TrackCsvHeader();
    for (const TrackSample &s : record.track)
        text += TrackCsvLine(s);
    std::string reason;
    return toolfile::WriteWholeFile(path, text, why != nullptr ? why : &reason);
}
