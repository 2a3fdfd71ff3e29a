// Bearing and distance between two points as the FMC measures them along a
// plan: the longitude difference taken the short way round and counted in
// nautical miles by the cosine of a chosen latitude, the latitude difference
// at 60 NM a degree, and the two combined on a flat local grid. The FMC's
// navigation pass, and the display that must put each waypoint where the FMC
// sees it, use these same functions, so that both agree to the last bit.
// Inline and pure: no state, no system header.
#pragma once

#include <cmath>

namespace navmath {

// The FMC's value of pi and the Earth's radius in nautical miles.
constexpr double kPlanPi = 3.14159265359;
constexpr double kEarthRadiusNm = 3438.0;

// An angle difference reduced into [-180, 180]; a value that is no finite
// number gives 0.
inline double WrapDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    double d = std::fmod(degrees, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d < -180.0)
        d += 360.0;
    return d;
}

// Nautical miles per degree of longitude at a latitude (degrees).
inline double LongitudeScale(double latitudeDegrees)
{
    return std::cos(latitudeDegrees * kPlanPi / 180.0) * (kPlanPi / 180.0) * kEarthRadiusNm;
}

// Distance in NM from point A to point W; the longitude difference is
// reduced into [-180, 180] so that routes across either meridian measure the
// short way. `deltaLon` and `deltaLat` (either may be null) receive the
// differences in degrees.
inline double PointDistance(double latA, double lonA, double latW, double lonW, double scale,
                            double *deltaLon, double *deltaLat)
{
    double dLon = WrapDegrees(lonW - lonA);
    double dLat = latW - latA;
    if (deltaLon != nullptr)
        *deltaLon = dLon;
    if (deltaLat != nullptr)
        *deltaLat = dLat;
    double x = std::fabs(dLon) * scale;
    double y = std::fabs(dLat) * 60.0;
    return std::sqrt(x * x + y * y);
}

// The bearing in degrees, -180 to 180 (0 north, 90 east), toward a point
// `deltaLon` and `deltaLat` degrees away, with the longitude difference
// counted in the same miles as the distance (`scale`).
inline double BearingDegrees(double deltaLon, double deltaLat, double scale)
{
    return std::atan2(deltaLon * scale, deltaLat * 60.0) * 180.0 / kPlanPi;
}

// The simulator's position variables (tokens 0x47 and 0x48) in degrees; a
// longitude of 180 degrees or more has 360 subtracted.
constexpr double kLatitudeUnitDegrees = 8.998425275576774e-6;
constexpr double kLongitudeUnitDegrees = 1.2789770768341244e-12;
inline double SimLatitudeDegrees(double units) { return units * kLatitudeUnitDegrees; }
inline double SimLongitudeDegrees(double units)
{
    double lon = units * kLongitudeUnitDegrees;
    if (lon >= 180.0)
        lon -= 360.0;
    return lon;
}

} // namespace navmath
