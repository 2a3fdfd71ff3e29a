// The plan check: reads the file with the gauge's own plan readers (through
// PlanView) and reports what would make the FMC misread it (errors) or fly
// it oddly (warnings).
//
// Errors: not a plan at all (and which format it looks like), no
// [WAYPOINTS], records of the wrong width, positions the readers cannot
// take or within half a degree of a pole, more records than the FMC holds. Warnings: LF-only line ends,
// distances going backwards or not matching the coordinates, courses not
// matching the legs, times not matching the header's speeds, TOC and TOD
// out of order or repeated, altitudes that do not climb, cruise and
// descend, texts cut by their columns, characters outside printable ASCII,
// header numbers the readers take as 0, and a vertical profile the FMC
// cannot fly as planned (profile_check.h).
#include "fmcplan/check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fmcplan/geodesy.h"
#include "fmcplan/plan.h"
#include "fmcplan/plan_view.h"
#include "fmcplan/profile_check.h"
#include "fmcplan/sources.h"
#include "fmcplan/text_input.h"

namespace fmcplan {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// Why a latitude (or longitude) text cannot be read as the FMC reads it,
// or empty when it can: hemisphere letter, degrees, separator, minutes,
// separator, then seconds as a decimal number.
std::string position_fault(const char *t, bool latitude)
{
    const int dd = latitude ? 2 : 3;
    const char pos = latitude ? 'N' : 'E', neg = latitude ? 'S' : 'W';
    if (t[0] != pos && t[0] != neg)
        return std::string("it must begin with ") + pos + " or " + neg;
    for (int i = 1; i <= dd; ++i)
        if (!digit(t[i]))
            return "the degrees need " + std::to_string(dd) + " digits";
    if (digit(t[dd + 1]) || t[dd + 1] == '\0')
        return "a separator must follow the degrees";
    if (!digit(t[dd + 2]) || !digit(t[dd + 3]))
        return "the minutes need 2 digits";
    if (digit(t[dd + 4]) || t[dd + 4] == '\0')
        return "a separator must follow the minutes";
    if (!digit(t[dd + 5]))
        return "the seconds must be a number";
    double degrees = std::atoi(std::string(t + 1, (size_t)dd).c_str());
    double minutes = (t[dd + 2] - '0') * 10 + (t[dd + 3] - '0');
    double seconds = DecimalNumber(t + dd + 5);
    if (minutes >= 60 || seconds >= 60)
        return "minutes and seconds must be below 60";
    if (degrees + minutes / 60 + seconds / 3600 > (latitude ? 90 : 180))
        return latitude ? "it lies beyond 90 degrees" : "it lies beyond 180 degrees";
    return "";
}

std::string one_decimal(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

double angle_between(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

// Sorts the findings into file order and counts them.
CheckResult tally(CheckResult &result)
{
    std::stable_sort(result.findings.begin(), result.findings.end(),
                     [](const Finding &a, const Finding &b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    for (const Finding &f : result.findings)
        (f.error ? result.errors : result.warnings)++;
    return result;
}

} // namespace

CheckResult CheckPlan(const std::string &bytes, const std::string &path)
{
    CheckResult result;
    // Offsets in the file, and in the block the loader makes of it (where a
    // bare LF has its CR: same lines, same columns).
    LineIndex lines(bytes);
    PlanView view = ReadPlanView(bytes);
    LineIndex blockLines(view.block);
    auto add_at = [&](const LineIndex &index, size_t offset, bool error, std::string text) {
        Finding f;
        index.Locate(offset, &f.line, &f.column);
        f.error = error;
        f.text = std::move(text);
        result.findings.push_back(f);
    };
    auto add = [&](size_t offset, bool error, std::string text) {
        add_at(lines, offset, error, std::move(text));
    };
    auto add_block = [&](size_t offset, bool error, std::string text) {
        add_at(blockLines, offset, error, std::move(text));
    };

    if (bytes.empty()) {
        add(0, true, "the file is empty: the FMC cannot load it");
    } else {
        if (!view.hasWaypoints) {
            SourceFormat format = DetectFormat(DecodeText(bytes));
            if (format != SourceFormat::Unknown && format != SourceFormat::FmcPlan)
                add(0, true, std::string("not an FMC plan: this is ") +
                                 FormatDescription(format) + "; convert it with: fmcplan import " +
                                 path);
            else
                add(0, true, "no [WAYPOINTS] section: the FMC loads this as a plan without "
                             "waypoints");
            if (format != SourceFormat::Unknown)
                return tally(result); // another format's file: nothing else applies
        }

        // Line ends and characters, line by line.
        size_t lfOnly = std::string::npos, start = 0;
        size_t header = bytes.find("[WAYPOINTS]");
        while (start < bytes.size()) {
            size_t end = bytes.find('\n', start);
            bool hasLf = end != std::string::npos;
            if (!hasLf)
                end = bytes.size();
            bool cr = end > start && bytes[end - 1] == '\r';
            if (hasLf && !cr && lfOnly == std::string::npos)
                lfOnly = end;
            size_t contentEnd = cr ? end - 1 : end;
            for (size_t i = start; i < contentEnd; ++i) {
                auto c = (unsigned char)bytes[i];
                if (c < 0x20 || c > 0x7E) {
                    char text[96];
                    std::snprintf(text, sizeof text,
                                  "character 0x%02x is outside printable ASCII", c);
                    add(i, false, text);
                    break;
                }
            }
            // Record lines: every line after the one holding [WAYPOINTS].
            if (header != std::string::npos && start > header) {
                size_t width = contentEnd - start;
                if (width != WAYPOINT_RECORD_LENGTH && (hasLf || width > 0))
                    add(start, true,
                        "this record is " + std::to_string(width) +
                            " characters wide; the FMC reads records of 103 characters and CR LF" +
                            (width == 0 ? " (an empty line at the end becomes an empty destination)"
                                        : ""));
            }
            start = end + 1;
        }
        if (lfOnly != std::string::npos)
            add(lfOnly, false, "lines end with LF only: the FMC reads them, but the plan format "
                               "ends its lines with CR LF, and other programs reading "
                               "plans may need it");

        // Header numbers the readers take as 0.
        for (const char *key : {"CRUISE_SPEED=", "CRUISE_ALTITUDE=", "CLIMB_RATE=",
                                "DESCENT_RATE=", "CLIMB_SPEED=", "DESCENT_SPEED="}) {
            const char *at = FindKey(view.block.c_str(), key);
            if (at == nullptr)
                add_block(0, false, std::string(key) + " is missing: the FMC takes 0");
            else if (LeadingInteger(at + strlen(key)) <= 0)
                add_block((size_t)(at - view.block.c_str()), false,
                    std::string(key) + " is not a positive whole number: the FMC takes " +
                        std::to_string(LeadingInteger(at + strlen(key))));
        }

        if (view.strides > view.records.size())
            add_block(view.records.back().offset + WAYPOINT_STRIDE, true,
                "the plan has " + std::to_string(view.strides) +
                    " records; the FMC holds 255 and drops the rest");

        // Records as the FMC reads them.
        const AircraftPerformanceRecord &h = view.header;
        int tocs = 0, tods = 0;
        int tocAt = -1, todAt = -1;
        bool positionsOk = true;
        for (size_t i = 0; i < view.records.size(); ++i) {
            const RecordView &r = view.records[i];
            const char *t = r.text;
            if (WaypointKindIs(t, "TOC")) {
                if (++tocs == 2)
                    add_block(r.offset, false, "a second TOC: the FMC takes only one top of climb");
                tocAt = (int)i;
            }
            if (WaypointKindIs(t, "TOD")) {
                if (++tods == 2)
                    add_block(r.offset, false, "a second TOD: the FMC takes only one top of descent");
                if (todAt < 0)
                    todAt = (int)i;
            }
            std::string lat = position_fault(t + WPT_LATITUDE, true);
            if (!lat.empty()) {
                add_block(r.offset + WPT_LATITUDE, true,
                    "latitude \"" + RecordField(r, WPT_LATITUDE, WPT_POSITION_WIDTH) +
                        "\" cannot be read: " + lat);
                positionsOk = false;
            } else if (std::fabs(WaypointLatitude(t)) >= PolarLatitude) {
                add_block(r.offset + WPT_LATITUDE, true,
                    "latitude \"" + RecordField(r, WPT_LATITUDE, WPT_POSITION_WIDTH) +
                        "\" lies within half a degree of the pole: courses there turn all "
                        "round within a few miles, and the FMC cannot fly to or past it");
            }
            std::string lon = position_fault(t + WPT_LONGITUDE, false);
            if (!lon.empty()) {
                add_block(r.offset + WPT_LONGITUDE, true,
                    "longitude \"" + RecordField(r, WPT_LONGITUDE, WPT_POSITION_WIDTH) +
                        "\" cannot be read: " + lon);
                positionsOk = false;
            }
            if (t[WPT_IDENT + WPT_IDENT_WIDTH] != ' ' && t[WPT_IDENT + WPT_IDENT_WIDTH] != '\0')
                add_block(r.offset + WPT_IDENT, false, "the ident runs past its 5 columns and is cut");
            if (t[WPT_NAME + WPT_NAME_WIDTH] != ' ' && t[WPT_NAME + WPT_NAME_WIDTH] != '\0')
                add_block(r.offset + WPT_NAME, false, "the name runs past its 25 columns and is cut");
        }
        if (tocAt >= 0 && todAt >= 0 && tocAt > todAt)
            add_block(view.records[(size_t)tocAt].offset, false, "TOC comes after TOD");

        // Distances, courses, times and altitudes along the route.
        double geodesic = 0, expected = 0;
        bool timesChecked = h.climbSpeed > 0 && h.cruiseSpeed > 0 && h.descentSpeed > 0;
        bool descending = false;
        for (size_t i = 1; i < view.records.size() && positionsOk; ++i) {
            const RecordView &r = view.records[i], &p = view.records[i - 1];
            LatLon a{WaypointLatitude(p.text), WaypointLongitude(p.text)};
            LatLon b{WaypointLatitude(r.text), WaypointLongitude(r.text)};
            double leg = DistanceNm(a, b);
            geodesic += leg;
            double d = WaypointDistance(r.text), before = WaypointDistance(p.text);
            if (d < before)
                add_block(r.offset + WPT_DISTANCE, false,
                    "the distance goes back from " + one_decimal(before) + " to " +
                        one_decimal(d) + " NM");
            else if (std::fabs(d - geodesic) > 0.01 * geodesic + 0.1)
                add_block(r.offset + WPT_DISTANCE, false,
                    "the distance " + one_decimal(d) + " NM disagrees with the coordinates (" +
                        one_decimal(geodesic) + " NM) by more than 1 %");
            if (leg >= 0.1) {
                double course = InitialCourse(a, b);
                int written = WaypointCourse(r.text);
                if (angle_between(course, written) > 5)
                    add_block(r.offset + WPT_COURSE, false,
                        "the course " + std::to_string(written) + " disagrees with the leg's " +
                            std::to_string((int)std::lround(course) == 0 ? 360 : (int)std::lround(course)) +
                            " by more than 5 degrees");
            }
            if (timesChecked) {
                int speed = (tocAt < 0 || (int)i <= tocAt) ? h.climbSpeed
                            : (todAt < 0 || (int)i <= todAt) ? h.cruiseSpeed
                                                             : h.descentSpeed;
                if (tocAt < 0 && todAt < 0)
                    speed = h.cruiseSpeed;
                expected += LegMinutes(std::max(0.0, d - before), speed, WaypointAltitude(p.text),
                                       WaypointAltitude(r.text));
                int64_t minutes = (int64_t)WaypointHours(r.text) * 60 + WaypointMinutes(r.text);
                if (std::fabs((double)minutes - expected) > 1.0 + 0.02 * expected)
                    add_block(r.offset + WPT_HOURS, false,
                        "the time " + std::to_string(minutes) + " min disagrees with the header's "
                        "speeds (" + std::to_string((int)std::lround(expected)) + " min)");
            }
            int32_t alt = WaypointAltitude(r.text), prev = WaypointAltitude(p.text);
            if (alt < prev)
                descending = true;
            else if (alt > prev && descending) {
                add_block(r.offset + WPT_ALTITUDE, false,
                    "the altitude climbs again after descending: altitudes must climb, cruise, "
                    "then descend");
                descending = false;
            }
        }
        if (!timesChecked && !view.records.empty())
            add(0, false, "a speed in the header is 0: times cannot be checked");

        // The vertical profile as the FMC flies it.
        if (positionsOk && view.records.size() >= 2) {
            ProfileFigures figures;
            figures.cruiseAltitude = h.cruiseAltitude;
            figures.climbSpeed = h.climbSpeed;
            figures.cruiseSpeed = h.cruiseSpeed;
            figures.descentSpeed = h.descentSpeed;
            figures.climbRate = h.climbRate;
            figures.descentRate = h.descentRate;
            std::vector<ProfileRecord> profile;
            auto position = [&](size_t i) {
                return LatLon{WaypointLatitude(view.records[i].text),
                              WaypointLongitude(view.records[i].text)};
            };
            for (size_t i = 0; i < view.records.size(); ++i) {
                const RecordView &r = view.records[i];
                std::string ident = RecordField(r, WPT_IDENT, WPT_IDENT_WIDTH);
                if (WaypointKindIs(r.text, "TOC") || WaypointKindIs(r.text, "TOD"))
                    ident = std::string(r.text, 3);
                ident.erase(ident.find_last_not_of(' ') + 1);
                double turn = 0;
                if (i > 0 && i + 1 < view.records.size())
                    turn = angle_between(InitialCourse(position(i - 1), position(i)),
                                         InitialCourse(position(i), position(i + 1)));
                profile.push_back({WaypointDistance(r.text), (double)WaypointAltitude(r.text), turn, ident});
            }
            for (const ProfileFinding &f : JudgeProfile(figures, profile, tocAt, todAt)) {
                if (f.record >= 0) {
                    add_block(view.records[(size_t)f.record].offset + WPT_ALTITUDE, false, f.text);
                } else {
                    const char *at = FindKey(view.block.c_str(), f.headerKey);
                    add_block(at ? (size_t)(at - view.block.c_str()) : 0, false, f.text);
                }
            }
        }
        result.records = (int)view.records.size();
    }

    return tally(result);
}

std::string FormatCheck(const CheckResult &result, const std::string &path)
{
    std::string out;
    for (const Finding &f : result.findings)
        out += path + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) +
               (f.error ? ": error: " : ": warning: ") + f.text + "\n";
    auto plural = [](int n, const char *word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    out += path + ": " + plural(result.records, "record") + ", " +
           plural(result.errors, "error") + ", " + plural(result.warnings, "warning") + "\n";
    return out;
}

} // namespace fmcplan
