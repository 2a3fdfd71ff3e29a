// The picture of a flight: the planned route with its waypoints labelled,
// and the flown track over it, on an equirectangular projection around the
// route (continuous across the 180 degree meridian), with a scale bar and a
// legend, and below it the vertical profile (profile_plot.h). Pure
// functions, no state.
#pragma once

#include <string>

#include "simhost/canvas.h"
#include "flight/fly_plan.h"
#include "flight/fly_record.h"

Canvas PlotTrack(const FlyPlan &plan, const FlightRecord &record);

// The plot's colours, the map's and the profile's alike.
namespace plot_colour {
constexpr uint32_t Background = 0xF7F6F2;
constexpr uint32_t Grid = 0xE2E0D8;
constexpr uint32_t Route = 0x2A62C9; // the plan
constexpr uint32_t Track = 0xD8302A; // the flight
constexpr uint32_t Text = 0x202020;
constexpr uint32_t End = 0x1E8C3A;   // the end of EXEC, the path into the destination
} // namespace plot_colour

// Anti-aliased drawing on a canvas, for the plot: a line of a width in
// pixels, a filled disc, and a line of text whose top left is (x, y).
void DrawLine(Canvas &canvas, double x0, double y0, double x1, double y1, double width,
              uint32_t colour);
void DrawDisc(Canvas &canvas, double x, double y, double radius, uint32_t colour);
void DrawLabel(Canvas &canvas, int x, int y, const std::string &text, uint32_t colour, int size = 14);
