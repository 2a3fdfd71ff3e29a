// Where a position falls on the display: azimuthal projection about the
// aircraft (ROSE, ARC) or the PLAN centre, with bearing and distance as the
// FMC measures them (navmath/plan_geometry.h). Pure, no state.
#pragma once

enum NdMode { ND_ROSE, ND_ARC, ND_PLAN };

struct NdView {
    int mode;            // NdMode
    double centreX, centreY; // pixel of the reference point
    double pixelsPerNm;
    double upDegrees;    // the bearing drawn straight up: heading, or 0 in PLAN
    double refLatitude, refLongitude; // degrees
};

// The geometry the issue fixes: ROSE centre (256, 256) with 200 px for half
// the range; ARC (256, 426) with 368 px for the range; PLAN (256, 256), 200
// px for half the range, north up. MapMode 2 is PLAN whatever NDMode says.
// A range below 1 NM is taken as 1.
NdView NdViewFor(int ndMode, int mapMode, double rangeNm, double headingDegrees,
                 double refLatitude, double refLongitude);

// The pixel of a position (degrees).
void NdProject(const NdView &view, double latitude, double longitude, double *x, double *y);
// The pixel at `distancePx` from the centre toward `bearingDegrees`.
void NdPolar(const NdView &view, double bearingDegrees, double distancePx, double *x, double *y);
