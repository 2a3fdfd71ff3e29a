// What `simhost fly` prints on the terminal: the progress bar, and the final
// table (the figures of the summary set out in columns). No state.
#include "flight/fly_table.h"

#include <algorithm>
#include <cstdio>

#include "flight/fly_summary.h"
#include "flight/route_geometry.h"

namespace {

std::string nm(double distance)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f NM", distance);
    return text;
}

std::string planned(int minutes)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

// "2.9 NM from KSAN, 00:23:40 flown", or "no".
std::string moment(const FlyPlan &plan, const FlightMoment &m)
{
    if (!m.happened)
        return "no";
    const PlanWaypoint &destination = plan.waypoints.back();
    return nm(DistanceNm({m.lat, m.lon}, {destination.lat, destination.lon})) + " from " +
           destination.label + ", " + ClockText(m.time) + " flown";
}

} // namespace

std::string ProgressBar(double share, int cells)
{
    cells = std::max(cells, 0);
    int filled = std::min((int)(std::clamp(share, 0.0, 1.0) * cells + 0.5), cells);
    std::string bar(1, '[');
    bar.append((size_t)filled, '#');
    bar.append((size_t)(cells - filled), '.');
    bar.push_back(']');
    return bar;
}

std::string TableText(const std::vector<std::vector<std::string>> &rows, const std::vector<size_t> &right)
{
    std::vector<size_t> width;
    for (const auto &row : rows)
        for (size_t c = 0; c < row.size(); ++c) {
            if (width.size() <= c)
                width.push_back(0);
            width[c] = std::max(width[c], row[c].size());
        }
    std::string out;
    for (const auto &row : rows) {
        std::string line = " ";
        for (size_t c = 0; c < row.size(); ++c) {
            size_t pad = width[c] - row[c].size();
            bool toRight = std::find(right.begin(), right.end(), c) != right.end();
            bool lastColumn = c + 1 == row.size();
            line.push_back(' ');
            if (toRight)
                line.append(pad, ' ');
            line.append(row[c]);
            if (!toRight && !lastColumn)
                line.append(pad, ' ');
            if (!lastColumn)
                line.push_back(' ');
        }
        out += line + "\n";
    }
    return out;
}

std::string FlightTable(const FlyPlan &plan, const FlightRecord &record)
{
    const std::vector<PlanWaypoint> &w = plan.waypoints;
    FlightOutcome outcome = OutcomeOf(plan, record);
    std::string out = plan.name + ": " + ResultText(outcome) + "\n\n";

    std::vector<std::vector<std::string>> rows = {{"#", "waypoint", "planned", "sequenced", "closest"}};
    for (const WaypointPassage &p : PassagesOf(plan, record)) {
        std::string when = p.destination ? "destination" : "not sequenced";
        if (p.sequenced)
            when = ClockText(p.time) + (p.inOrder ? "" : " out of order");
        rows.push_back({std::to_string(p.index), w[p.index].label, planned(w[p.index].minutes), when,
                        p.closestNm < 0.0 ? "-" : nm(p.closestNm)});
    }
    out += TableText(rows, {0, 4}) + "\n";

    RouteDeviation largest = LargestDeviation(plan, record);
    char time[160];
    if (record.simulatedClock)
        std::snprintf(time, sizeof time, "%s simulated, on the simulated clock in %.2f s wall",
                      ClockText(record.simulatedSeconds).c_str(), record.wallSeconds);
    else
        std::snprintf(time, sizeof time, "%s simulated, %.0f s wall at time scale %g",
                      ClockText(record.simulatedSeconds).c_str(), record.wallSeconds, record.scale);
    out += TableText(
        {
            {"waypoints sequenced", std::to_string(outcome.sequencedInOrder) + " of " +
                                        std::to_string((int)w.size() - 2) +
                                        (outcome.allInOrder ? ", in order" : ", NOT in order")},
            {"largest distance from the route",
             nm(largest.distanceNm) + " near " + w[largest.leg - 1].label + "-" + w[largest.leg].label +
                 ", " + ClockText(largest.time) + " flown"},
            {"EXEC ended", moment(plan, record.execEnded)},
            {"autopilot disconnected", moment(plan, record.autopilotOff)},
            {"at the end of EXEC",
             record.execEnded.happened
                 ? GroupedNumber(outcome.heightAboveFieldFt) + " ft above the field, " +
                       GroupedNumber(outcome.speedAtEndKt) + " kt"
                 : std::string("-")},
            {"fastest below 10,000 ft",
             outcome.fastestBelowLimitKt > 0.0 ? GroupedNumber(outcome.fastestBelowLimitKt) + " kt"
                                               : std::string("-")},
            {"overspeed", record.overspeeds.empty()
                              ? std::string("none")
                              : ClockText(outcome.overspeedSeconds) + ", up to " +
                                    GroupedNumber(outcome.overspeedLargestKt) + " kt past the limit"},
            {"longest level in the descent", GroupedNumber(outcome.longestDescentLevelSeconds) + " s"},
            {"FMC fault", record.fmcFault.empty() ? std::string("none") : record.fmcFault},
            {"time flown", time},
        },
        {});
    return out;
}
