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

// Anti-aliased drawing on a canvas, for the plot: a line of a width in
// pixels, a filled disc, and a line of text whose top left is (x, y).
void DrawLine(Canvas &canvas, double x0, double y0, double x1, double y1, double width,
              uint32_t colour);
void DrawDisc(Canvas &canvas, double x, double y, double radius, uint32_t colour);
void DrawLabel(Canvas &canvas, int x, int y, const std::string &text, uint32_t colour, int size = 14);
