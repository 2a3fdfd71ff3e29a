// The display's part in the gauge frame: the variables bound and both
// blocks opened at install; each update reads the settings, follows the
// plan, gathers the inputs and, when something it shows has changed,
// redraws the bitmap and tells the host to plot it again; kill lets go of
// both blocks. Owns what the picture was last drawn from.
#include <cmath>
#include <cstring>

#include "display/inputs.h"
#include "display/layers.h"
#include "display/plan_link.h"
#include "display/settings_link.h"
#include "display/variables.h"
#include "display/tables.h"
#include "host/gauge_frame.h"
#include "navmath/plan_geometry.h"
#include "platform/platform.h"

const char GaugeName[] = "AZIMUTH-A320-ND";

// What the picture shows, in the units of its finest change: a tenth of a
// degree of heading, whole knots and degrees, and the TO waypoint's lines
// as written (the clock shows only in the ETA's minutes, so a new second
// alone redraws nothing).
struct Shown {
    NdSettingsRecord settings;
    uint32_t planGeneration;
    int32_t toIndex, centreIndex;
    int32_t headingTenths, bug, course, groundSpeed, trueAirspeed, track;
    int32_t windSpeed, windDirection, deviation;
    bool positionValid, headingValid, navSignal;
    char toText[24], distanceText[16], etaText[8];
};

static struct {
    bool drawn;
    Shown shown;
    double latitude, longitude; // where the picture was drawn from
    bool clicked;               // a corner click moved the PLAN centre
} Picture = {};

static Shown shown_now(void)
{
    const NdInputsRecord &in = NdInputs;
    Shown s;
    memset(&s, 0, sizeof s); // padding too: the records are compared whole
    s.settings = NdSettings;
    s.planGeneration = NdPlan.generation;
    s.toIndex = in.toIndex;
    s.centreIndex = in.centreIndex;
    s.headingTenths = (int32_t)std::lround(in.heading * 10.0);
    s.bug = (int32_t)std::lround(in.headingBug);
    s.course = (int32_t)std::lround(in.course);
    s.groundSpeed = (int32_t)std::lround(in.groundSpeed);
    s.trueAirspeed = (int32_t)std::lround(in.trueAirspeed);
    s.track = (int32_t)std::lround(in.track);
    s.windSpeed = (int32_t)std::lround(in.windSpeed);
    s.windDirection = (int32_t)std::lround(in.windDirection);
    memcpy(s.toText, in.toText, sizeof s.toText);
    memcpy(s.distanceText, in.distanceText, sizeof s.distanceText);
    memcpy(s.etaText, in.etaText, sizeof s.etaText);
    s.deviation = (int32_t)std::lround(in.navDeviation * 100.0);
    s.positionValid = in.positionValid;
    s.headingValid = in.headingValid;
    s.navSignal = in.navSignal;
    return s;
}

// True when the aircraft moved at least a pixel at the current range.
static bool moved_a_pixel(void)
{
    double range = NdSettings.Range >= 1 ? NdSettings.Range : 1.0;
    double pixelsPerNm = 400.0 / range; // the finest scale of the three modes
    double scale = navmath::LongitudeScale(NdInputs.latitude);
    double d = navmath::PointDistance(Picture.latitude, Picture.longitude, NdInputs.latitude,
                                      NdInputs.longitude, scale, nullptr, nullptr);
    return !(d * pixelsPerNm < 1.0);
}

// The plan's block is looked at from every 16th update (0.9 s at the
// panel's 18 updates a second), and then only when half a second has passed
// since the last look, so that a reload shows within a second while an
// update that finds nothing changed costs little more than the host's
// refresh of the variables (a clock read costs more than all the rest).
#define PLAN_LOOK_UPDATES 16
static uint32_t UpdatesToPlanLook = 0;

static bool plan_look_due(void)
{
    if (UpdatesToPlanLook > 0) {
        --UpdatesToPlanLook;
        return false;
    }
    UpdatesToPlanLook = PLAN_LOOK_UPDATES - 1;
    return true;
}

void GaugeInstallWork(void)
{
    NdBindVariables();
    NdSettingsLinkOpen();
    UpdatesToPlanLook = 0; // the first update looks
    Picture.drawn = false;
}

void GaugeInitializeWork(void) {}

void GaugeUpdateBeforeHost(void)
{
    bool changed = NdRefreshVariables();
    changed |= NdSettingsLinkRead();
    bool planChanged = plan_look_due() && NdPlanLinkPoll(PlatformClock() / 1000.0);
    if (!changed && !planChanged && Picture.drawn && !Picture.clicked)
        return; // what the picture shows comes from what it was drawn from
    NdGatherInputs(planChanged);
    Shown now = shown_now();
    bool redraw = !Picture.drawn || Picture.clicked || memcmp(&now, &Picture.shown, sizeof now) != 0 ||
                  moved_a_pixel();
    if (!redraw)
        return;
    HostImage *image = NdDisplayImage();
    if (image == nullptr || !NdDrawPicture(image->pixels, image->width, image->height, image->pitch))
        return;
    Picture.drawn = true;
    Picture.clicked = false;
    Picture.shown = now;
    Picture.latitude = NdInputs.latitude;
    Picture.longitude = NdInputs.longitude;
    NdDisplayDrawn();
}

void GaugeUpdateAfterHost(void) {}

void GaugeKillBeforeHost(void) {}

void GaugeKillAfterHost(void)
{
    NdPlanLinkClose();
    NdSettingsLinkClose();
    Picture.drawn = false;
}

void NdCornerClicked(int32_t step)
{
    NdStepCentre(step);
    Picture.clicked = true;
}
