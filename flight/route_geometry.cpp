// Distances on a flat projection around the points measured. No state.
#include "flight/route_geometry.h"

#include <algorithm>
#include <cmath>

static const double Pi = 3.14159265358979323846;

double LongitudeDelta(double a, double b)
{
    double d = std::fmod(b - a, 360.0);
    if (d >= 180.0)
        d -= 360.0;
    else if (d < -180.0)
        d += 360.0;
    return d;
}

// Nautical miles east and north of `origin`.
static void project(GeoPoint origin, GeoPoint p, double cosLat, double *x, double *y)
{
    *x = LongitudeDelta(origin.lon, p.lon) * 60.0 * cosLat;
    *y = (p.lat - origin.lat) * 60.0;
}

double DistanceNm(GeoPoint a, GeoPoint b)
{
    double cosLat = std::cos((a.lat + b.lat) * 0.5 * Pi / 180.0);
    double x, y;
    project(a, b, cosLat, &x, &y);
    return std::hypot(x, y);
}

double DistanceToSegmentNm(GeoPoint p, GeoPoint a, GeoPoint b)
{
    double cosLat = std::cos(p.lat * Pi / 180.0);
    double ax, ay, bx, by;
    project(p, a, cosLat, &ax, &ay);
    project(p, b, cosLat, &bx, &by);
    // The point is the origin: the nearest point of the segment to it.
    double dx = bx - ax, dy = by - ay;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(ax + t * dx, ay + t * dy);
}
