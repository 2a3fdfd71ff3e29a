// The vertical profile of a flight, drawn below the track plot's map: the
// altitude against the distance along the route, the planned profile (the
// plan's waypoint altitudes, its top of climb and top of descent marked)
// beside the flown one, the 3 degree path into the destination and the
// window EXEC must end in (500 to 1,500 ft above the field, 3 NM out).
// Pure functions, no state.
#pragma once

#include "simhost/canvas.h"
#include "flight/fly_plan.h"
#include "flight/fly_record.h"

// The profile's height in pixels.
constexpr int ProfilePlotHeight = 420;

// Draws the profile into the band of `canvas` from row `top`, ProfilePlotHeight
// rows high, across its width.
void PlotProfile(Canvas &canvas, int top, const FlyPlan &plan, const FlightRecord &record);

// How far along the route (NM from the departure) a position lies, with
// `to` the FMC's TO waypoint then: the TO waypoint's distance less the
// distance still to go to it, held within its leg.
double AlongRouteNm(const FlyPlan &plan, int to, double lat, double lon);
