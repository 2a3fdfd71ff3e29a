// What the display shows, gathered each update from its variables, its
// settings and the plan: the aircraft, its speeds and track, the wind, the
// TO waypoint and the PLAN centre. State: NdInputs and the TO and centre
// choices that outlive an update.
#pragma once

#include <cstdint>

struct NdInputsRecord {
    bool positionValid;  // the simulator serves a position
    bool headingValid;
    double latitude, longitude; // degrees
    double heading;      // degrees
    double headingBug, course;
    double trueAirspeed, groundSpeed, track; // knots, degrees
    double windSpeed, windDirection;
    bool navSignal;      // NAV1 receives a station
    double navDeviation; // -1 (full left) to 1
    int32_t clockSeconds; // of the day
    int32_t toIndex;     // the TO waypoint in NdPlan, -1 without a plan
    int32_t centreIndex; // the PLAN centre in NdPlan, -1 without a plan
    bool centreStepped;  // the centre was chosen by the corner clicks
    // The TO waypoint's lines at the top right as they are shown: ident and
    // bearing, distance, ETA; empty when not shown.
    char toText[24], distanceText[16], etaText[8];
};

extern NdInputsRecord NdInputs;

// Reads the variables and the plan into NdInputs; the TO waypoint moves on
// once the aircraft has passed it along its leg.
void NdGatherInputs(bool planChanged);
// A click on a lower corner: the PLAN centre one waypoint back (-1) or on
// (+1), held at the plan's ends.
void NdStepCentre(int32_t step);
