// Distances and courses on the WGS-84 ellipsoid (GeographicLib's geodesics).
#pragma once

namespace fmcplan {

struct LatLon {
    double latitude;
    double longitude;
};

// Geodesic length in nautical miles.
double DistanceNm(LatLon a, LatLon b);
// Initial true course from a toward b, degrees in [0, 360).
double InitialCourse(LatLon a, LatLon b);
// The point `nm` nautical miles from a along the geodesic toward b.
LatLon PointAlong(LatLon a, LatLon b, double nm);

} // namespace fmcplan
