// Distances between positions in nautical miles, for the flown track and
// the planned route: a flat (equirectangular) projection around the points
// measured, good to a fraction of a mile over the lengths of a leg, and
// across the 180 degree meridian. Pure functions, no state.
#pragma once

struct GeoPoint {
    double lat = 0.0, lon = 0.0; // degrees
};

// The longitude difference b - a, taken the short way round (-180 to 180).
double LongitudeDelta(double a, double b);

// The distance between two points.
double DistanceNm(GeoPoint a, GeoPoint b);

// The distance from a point to the segment from `a` to `b`.
double DistanceToSegmentNm(GeoPoint p, GeoPoint a, GeoPoint b);
