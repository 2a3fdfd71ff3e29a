// WGS-84 geodesics through GeographicLib.
#include "fmcplan/geodesy.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <cmath>

namespace fmcplan {

static constexpr double MetresPerNm = 1852.0;

double DistanceNm(LatLon a, LatLon b)
{
    double s12 = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.latitude, a.longitude, b.latitude, b.longitude,
                                             s12);
    return s12 / MetresPerNm;
}

double InitialCourse(LatLon a, LatLon b)
{
    double azi1 = 0, azi2 = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.latitude, a.longitude, b.latitude, b.longitude,
                                             azi1, azi2);
    double course = std::fmod(azi1 + 360.0, 360.0);
    return course >= 360.0 ? 0.0 : course;
}

LatLon PointAlong(LatLon a, LatLon b, double nm)
{
    const auto &geodesic = GeographicLib::Geodesic::WGS84();
    GeographicLib::GeodesicLine line = geodesic.InverseLine(a.latitude, a.longitude, b.latitude,
                                                            b.longitude);
    LatLon p{};
    line.Position(nm * MetresPerNm, p.latitude, p.longitude);
    return p;
}

} // namespace fmcplan
