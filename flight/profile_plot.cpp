// The vertical profile below the track plot (profile_plot.h). No state.
#include "flight/profile_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "flight/fly_summary.h"
#include "flight/route_geometry.h"
#include "flight/track_plot.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double FeetPerNm = 6076.12;
constexpr double GlidePathDeg = 3.0;
constexpr int Left = 90, Right = 40, Top = 56, Bottom = 46; // margins within the band
constexpr uint32_t Frame = 0xB8B6AE;

// A round step for about `count` grid lines over `span`.
double grid_step(double span, int count)
{
    double wanted = span / count;
    double step = std::pow(10.0, std::floor(std::log10(std::max(wanted, 1e-9))));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * step >= wanted)
            return m * step;
    return step * 10.0;
}

std::string number(const char *pattern, double value)
{
    char text[48];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

double AlongRouteNm(const FlyPlan &plan, int to, double lat, double lon)
{
    const auto &w = plan.waypoints;
    if (w.empty())
        return 0.0;
    to = std::clamp(to, 1, (int)w.size() - 1);
    double toGo = DistanceNm({lat, lon}, {w[to].lat, w[to].lon});
    return std::clamp(w[to].distanceNm - toGo, w[to - 1].distanceNm, w[to].distanceNm);
}

void PlotProfile(Canvas &canvas, int top, const FlyPlan &plan, const FlightRecord &record)
{
    const auto &w = plan.waypoints;
    if (w.size() < 2)
        return;
    const PlanWaypoint &destination = w.back();
    double total = std::max(destination.distanceNm, 1.0);
    double highest = 0.0, lowest = 1e9;
    for (const PlanWaypoint &p : w) {
        highest = std::max(highest, p.altitudeFt);
        lowest = std::min(lowest, p.altitudeFt);
    }
    for (const TrackSample &s : record.track) {
        highest = std::max(highest, s.altitudeFt);
        lowest = std::min(lowest, s.altitudeFt);
    }
    double floor = std::min(0.0, lowest);
    double ceiling = std::max(highest * 1.08, floor + 2000.0);

    int x0 = Left, x1 = canvas.width - Right, y0 = top + Top, y1 = top + ProfilePlotHeight - Bottom;
    auto px = [&](double nm) { return x0 + nm / total * (x1 - x0); };
    auto py = [&](double ft) { return y1 - (ft - floor) / (ceiling - floor) * (y1 - y0); };

    for (int y = top; y < top + ProfilePlotHeight && y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            canvas.Blend(x, y, plot_colour::Background, 255);
    DrawLine(canvas, 0, top + 2, canvas.width, top + 2, 1.0, Frame);

    // Grid and scales.
    double feetStep = grid_step(ceiling - floor, 6);
    for (double ft = std::ceil(floor / feetStep) * feetStep; ft <= ceiling; ft += feetStep) {
        DrawLine(canvas, x0, py(ft), x1, py(ft), 1.0, plot_colour::Grid);
        DrawLabel(canvas, 8, (int)py(ft) - 7, number("%6.0f ft", ft), plot_colour::Text, 12);
    }
    double nmStep = grid_step(total, 10);
    for (double nm = 0.0; nm <= total + 1e-9; nm += nmStep) {
        DrawLine(canvas, px(nm), y0, px(nm), y1, 1.0, plot_colour::Grid);
        DrawLabel(canvas, (int)px(nm) - 12, y1 + 6, number("%g", nm), plot_colour::Text, 12);
    }
    DrawLabel(canvas, x1 - 240, y1 + 24, "distance along the route, NM", plot_colour::Text, 12);

    // The 3 degree path into the destination, up to the highest altitude,
    // and the window at 3 NM in which EXEC must end.
    double slope = std::tan(GlidePathDeg * Pi / 180.0) * FeetPerNm; // feet per NM
    double back = std::min(total, (ceiling - destination.altitudeFt) / slope);
    for (double d = 0.0; d < back; d += 2.0) { // dashed, 1 NM on and 1 off
        double e = std::min(d + 1.0, back);
        DrawLine(canvas, px(total - d), py(destination.altitudeFt + d * slope), px(total - e),
                 py(destination.altitudeFt + e * slope), 1.5, plot_colour::End);
    }
    double windowX = px(std::max(total - EndOfRouteNm, 0.0));
    DrawLine(canvas, windowX, py(destination.altitudeFt + ArrivalLowestFt), windowX,
             py(destination.altitudeFt + ArrivalHighestFt), 5.0, plot_colour::End);

    // The plan: its waypoints' altitudes, top of climb and descent named.
    for (size_t i = 1; i < w.size(); ++i)
        DrawLine(canvas, px(w[i - 1].distanceNm), py(w[i - 1].altitudeFt), px(w[i].distanceNm),
                 py(w[i].altitudeFt), 3.0, plot_colour::Route);
    for (const PlanWaypoint &p : w) {
        DrawDisc(canvas, px(p.distanceNm), py(p.altitudeFt), 4.0, plot_colour::Route);
        if (p.kind == "TOC" || p.kind == "TOD") {
            DrawLine(canvas, px(p.distanceNm), py(p.altitudeFt) - 6, px(p.distanceNm), py(p.altitudeFt) - 22, 1.5,
                     plot_colour::Route);
            DrawLabel(canvas, (int)px(p.distanceNm) - 12, (int)py(p.altitudeFt) - 40, p.kind, plot_colour::Route, 14);
        }
    }

    // The flight, against its distance along the route.
    bool first = true;
    double lastX = 0.0, lastY = 0.0;
    for (const TrackSample &s : record.track) {
        double x = px(AlongRouteNm(plan, s.to, s.lat, s.lon)), y = py(s.altitudeFt);
        if (!first)
            DrawLine(canvas, lastX, lastY, x, y, 2.0, plot_colour::Track);
        first = false;
        lastX = x;
        lastY = y;
    }
    if (record.execEnded.happened) {
        double x = px(std::max(total - DistanceNm({record.execEnded.lat, record.execEnded.lon},
                                                  {destination.lat, destination.lon}),
                               0.0));
        double y = py(record.execEnded.altitudeFt);
        DrawLine(canvas, x - 6, y - 6, x + 6, y + 6, 2.5, plot_colour::Text);
        DrawLine(canvas, x - 6, y + 6, x + 6, y - 6, 2.5, plot_colour::Text);
    }

    // Title and legend.
    DrawLabel(canvas, 70, top + 12, "vertical profile", plot_colour::Text, 18);
    int lx = 300, ly = top + 24;
    DrawLine(canvas, lx, ly, lx + 40, ly, 3.0, plot_colour::Route);
    DrawLabel(canvas, lx + 48, ly - 7, "planned", plot_colour::Text, 14);
    DrawLine(canvas, lx + 140, ly, lx + 180, ly, 2.0, plot_colour::Track);
    DrawLabel(canvas, lx + 188, ly - 7, "flown", plot_colour::Text, 14);
    DrawLine(canvas, lx + 260, ly, lx + 280, ly, 1.5, plot_colour::End);
    DrawLine(canvas, lx + 290, ly, lx + 300, ly, 1.5, plot_colour::End);
    DrawLabel(canvas, lx + 308, ly - 7, "3 deg path; bar: 500-1,500 ft at 3 NM", plot_colour::Text, 14);
}
