// The display's projection (see projection.h). Pure.
#include "display/projection.h"

#include <cmath>

#include "navmath/plan_geometry.h"

NdView NdViewFor(int ndMode, int mapMode, double rangeNm, double headingDegrees,
                 double refLatitude, double refLongitude)
{
    double range = rangeNm >= 1.0 ? rangeNm : 1.0;
    NdView v{};
    v.refLatitude = refLatitude;
    v.refLongitude = refLongitude;
    v.upDegrees = std::isfinite(headingDegrees) ? headingDegrees : 0.0;
    if (mapMode == 2) {
        v.mode = ND_PLAN;
        v.centreX = 256.0;
        v.centreY = 256.0;
        v.pixelsPerNm = 200.0 / (range / 2.0);
        v.upDegrees = 0.0;
    } else if (ndMode == 1) {
        v.mode = ND_ARC;
        v.centreX = 256.0;
        v.centreY = 426.0;
        v.pixelsPerNm = 368.0 / range;
    } else {
        v.mode = ND_ROSE;
        v.centreX = 256.0;
        v.centreY = 256.0;
        v.pixelsPerNm = 200.0 / (range / 2.0);
    }
    return v;
}

void NdPolar(const NdView &view, double bearingDegrees, double distancePx, double *x, double *y)
{
    double a = (bearingDegrees - view.upDegrees) * navmath::kPlanPi / 180.0;
    *x = view.centreX + distancePx * std::sin(a);
    *y = view.centreY - distancePx * std::cos(a);
}

void NdProject(const NdView &view, double latitude, double longitude, double *x, double *y)
{
    double scale = navmath::LongitudeScale(latitude);
    double dLon = 0.0, dLat = 0.0;
    double d = navmath::PointDistance(view.refLatitude, view.refLongitude, latitude, longitude,
                                      scale, &dLon, &dLat);
    NdPolar(view, navmath::BearingDegrees(dLon, dLat, scale), d * view.pixelsPerNm, x, y);
}
