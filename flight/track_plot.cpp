// Plotting a flight: projection of the route and track to pixels, the
// drawing of lines, discs and labels, and the picture's layout. No state.
#include "flight/track_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "flight/profile_plot.h"
#include "flight/route_geometry.h"
#include "simhost/text_font.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int Width = 1200, Height = 900;
constexpr int Margin = 70;
constexpr int Header = 70; // the title and legend, above the drawing area
using plot_colour::Background;
constexpr uint32_t GridColour = plot_colour::Grid;
constexpr uint32_t RouteColour = plot_colour::Route;
constexpr uint32_t TrackColour = plot_colour::Track;
constexpr uint32_t TextColour = plot_colour::Text;
constexpr uint32_t EndColour = plot_colour::End;

// From degrees to pixels: longitudes measured from the first waypoint the
// short way round, so a route across the 180 degree meridian stays whole.
struct Projection {
    double lon0 = 0.0, cosLat = 1.0;
    double minX = 0.0, maxY = 0.0, pixelsPerNm = 1.0, left = 0.0, top = 0.0;

    double nmX(double lon) const { return LongitudeDelta(lon0, lon) * 60.0 * cosLat; }
    double nmY(double lat) const { return lat * 60.0; }
    double x(double lon) const { return left + (nmX(lon) - minX) * pixelsPerNm; }
    double y(double lat) const { return top + (maxY - nmY(lat)) * pixelsPerNm; }
};

Projection fit(const FlyPlan &plan, const FlightRecord &record)
{
    Projection p;
    const auto &w = plan.waypoints;
    p.lon0 = w.front().lon;
    double minLat = w.front().lat, maxLat = w.front().lat;
    for (const PlanWaypoint &pt : w) {
        minLat = std::min(minLat, pt.lat);
        maxLat = std::max(maxLat, pt.lat);
    }
    p.cosLat = std::cos((minLat + maxLat) * 0.5 * Pi / 180.0);
    double minX = 0.0, maxX = 0.0, minY = p.nmY(w.front().lat), maxY = minY;
    auto extend = [&](double lat, double lon) {
        minX = std::min(minX, p.nmX(lon));
        maxX = std::max(maxX, p.nmX(lon));
        minY = std::min(minY, p.nmY(lat));
        maxY = std::max(maxY, p.nmY(lat));
    };
    for (const PlanWaypoint &pt : w)
        extend(pt.lat, pt.lon);
    for (const TrackSample &s : record.track)
        extend(s.lat, s.lon);
    double spanX = std::max(maxX - minX, 1.0), spanY = std::max(maxY - minY, 1.0);
    p.pixelsPerNm = std::min((Width - 2.0 * Margin) / spanX, (Height - 2.0 * Margin - Header) / spanY);
    p.minX = minX;
    p.maxY = maxY;
    // Centred in the drawing area below the title.
    p.left = (Width - spanX * p.pixelsPerNm) / 2.0;
    p.top = Margin + Header + (Height - 2.0 * Margin - Header - spanY * p.pixelsPerNm) / 2.0;
    return p;
}

// A round length for the scale bar: about a fifth of the picture.
double scale_length(double pixelsPerNm)
{
    double wanted = Width / 5.0 / pixelsPerNm;
    double step = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double m : {5.0, 2.0, 1.0})
        if (m * step <= wanted)
            return m * step;
    return step;
}

} // namespace

void DrawLine(Canvas &canvas, double x0, double y0, double x1, double y1, double width, uint32_t colour)
{
    double half = width / 2.0;
    int xa = (int)std::floor(std::min(x0, x1) - half - 1);
    int xb = (int)std::ceil(std::max(x0, x1) + half + 1);
    int ya = (int)std::floor(std::min(y0, y1) - half - 1);
    int yb = (int)std::ceil(std::max(y0, y1) + half + 1);
    xa = std::max(xa, 0);
    ya = std::max(ya, 0);
    xb = std::min(xb, canvas.width - 1);
    yb = std::min(yb, canvas.height - 1);
    double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            double px = x + 0.5 - x0, py = y + 0.5 - y0;
            double t = length2 > 0.0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
            double d = std::hypot(px - t * dx, py - t * dy);
            double coverage = std::clamp(half + 0.5 - d, 0.0, 1.0);
            if (coverage > 0.0)
                canvas.Blend(x, y, colour, (int)(coverage * 255.0 + 0.5));
        }
}

void DrawDisc(Canvas &canvas, double x, double y, double radius, uint32_t colour)
{
    DrawLine(canvas, x, y, x, y, radius * 2.0, colour);
}

void DrawLabel(Canvas &canvas, int x, int y, const std::string &text, uint32_t colour, int size)
{
    TextLayout layout{};
    int cell = size * 6 / 10;
    layout.x = x;
    layout.y = y;
    layout.width = (int64_t)cell * (int64_t)std::max<size_t>(text.size(), 1);
    layout.height = size;
    layout.columns = (uint32_t)std::max<size_t>(text.size(), 1);
    layout.colour = colour;
    DrawTextLine(canvas, layout, text);
}

Canvas PlotTrack(const FlyPlan &plan, const FlightRecord &record)
{
    Canvas canvas(Width, Height + ProfilePlotHeight, Background);
    Projection p = fit(plan, record);
    const auto &w = plan.waypoints;

    // Grid: a line every whole degree of latitude and longitude in view.
    for (int lat = -90; lat <= 90; ++lat) {
        double y = p.y(lat);
        if (y > Margin + Header && y < Height - Margin)
            DrawLine(canvas, Margin, y, Width - Margin, y, 1.0, GridColour);
    }
    for (int lon = -180; lon < 180; ++lon) {
        double x = p.x(lon);
        if (x > Margin && x < Width - Margin)
            DrawLine(canvas, x, Margin + Header, x, Height - Margin, 1.0, GridColour);
    }

    for (size_t i = 1; i < w.size(); ++i)
        DrawLine(canvas, p.x(w[i - 1].lon), p.y(w[i - 1].lat), p.x(w[i].lon), p.y(w[i].lat), 3.0,
                 RouteColour);
    for (size_t i = 1; i < record.track.size(); ++i) {
        const TrackSample &a = record.track[i - 1], &b = record.track[i];
        // Over a pole the longitude turns by half a turn in a moment, and
        // half a turn from the first waypoint the projection's longitude
        // wraps: neither step is joined across the picture.
        if (std::fabs(LongitudeDelta(p.lon0, a.lon) - LongitudeDelta(p.lon0, b.lon)) > 90.0)
            continue;
        DrawLine(canvas, p.x(a.lon), p.y(a.lat), p.x(b.lon), p.y(b.lat), 2.0, TrackColour);
    }
    if (record.execEnded.happened) {
        double x = p.x(record.execEnded.lon), y = p.y(record.execEnded.lat);
        DrawLine(canvas, x - 7, y - 7, x + 7, y + 7, 3.0, EndColour);
        DrawLine(canvas, x - 7, y + 7, x + 7, y - 7, 3.0, EndColour);
    }
    for (size_t i = 0; i < w.size(); ++i) {
        double x = p.x(w[i].lon), y = p.y(w[i].lat);
        DrawDisc(canvas, x, y, 6.0, RouteColour);
        DrawDisc(canvas, x, y, 3.0, Background);
        // The label goes where the legs are not: away from both neighbours.
        double ax = 0.0, ay = 0.0;
        for (int j : {(int)i - 1, (int)i + 1}) {
            if (j < 0 || j >= (int)w.size())
                continue;
            double dx = p.x(w[j].lon) - x, dy = p.y(w[j].lat) - y, n = std::hypot(dx, dy);
            if (n > 0.0) {
                ax += dx / n;
                ay += dy / n;
            }
        }
        double n = std::hypot(ax, ay);
        double ux = n > 0.3 ? -ax / n : 0.7, uy = n > 0.3 ? -ay / n : -0.7;
        char altitude[16];
        std::snprintf(altitude, sizeof altitude, "%.0f ft", w[i].altitudeFt);
        int boxWidth = (int)std::max(w[i].label.size() * 10, std::string(altitude).size() * 7) + 6;
        int bx = (int)(x + ux * 14.0) - (ux < -0.3 ? boxWidth : ux > 0.3 ? 0 : boxWidth / 2);
        int by = (int)(y + uy * 14.0) - (uy < -0.3 ? 32 : uy > 0.3 ? 0 : 16);
        bx = std::clamp(bx, 4, Width - boxWidth - 4);
        by = std::clamp(by, Header + 20, Height - 36); // clear of the legend
        for (int yy = by; yy < by + 32; ++yy)
            for (int xx = bx; xx < bx + boxWidth; ++xx)
                canvas.Blend(xx, yy, Background, 200);
        DrawLabel(canvas, bx + 3, by + 1, w[i].label, TextColour, 16);
        DrawLabel(canvas, bx + 3, by + 18, altitude, RouteColour, 12);
    }

    // Title, legend and scale bar.
    DrawLabel(canvas, Margin, 24, plan.name + ": the planned route and the flown track", TextColour, 22);
    DrawLine(canvas, Margin, 66, Margin + 40, 66, 3.0, RouteColour);
    DrawLabel(canvas, Margin + 50, 59, "planned route", TextColour, 14);
    DrawLine(canvas, Margin + 200, 66, Margin + 240, 66, 2.0, TrackColour);
    DrawLabel(canvas, Margin + 250, 59, "flown track (FMC guidance, simhost flight model)", TextColour,
              14);
    DrawLine(canvas, Margin + 700, 60, Margin + 712, 72, 3.0, EndColour);
    DrawLine(canvas, Margin + 700, 72, Margin + 712, 60, 3.0, EndColour);
    DrawLabel(canvas, Margin + 722, 59, "EXEC ended", TextColour, 14);
    double nm = scale_length(p.pixelsPerNm);
    double bar = nm * p.pixelsPerNm;
    int barY = Height - Margin / 2;
    DrawLine(canvas, Margin, barY, Margin + bar, barY, 2.0, TextColour);
    DrawLine(canvas, Margin, barY - 5, Margin, barY + 5, 2.0, TextColour);
    DrawLine(canvas, Margin + bar, barY - 5, Margin + bar, barY + 5, 2.0, TextColour);
    char length[32];
    std::snprintf(length, sizeof length, "%g NM", nm);
    DrawLabel(canvas, Margin, barY - 24, length, TextColour, 14);
    PlotProfile(canvas, Height, plan, record);
    return canvas;
}
