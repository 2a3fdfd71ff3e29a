// The symbol layers of the display (see layers.h), in drawing order. Owns no
// state; every text is formatted into a bounded local buffer.
#include "display/layers.h"

#include <cmath>

#include "display/canvas.h"
#include "display/inputs.h"
#include "display/plan_link.h"
#include "display/projection.h"
#include "display/settings_link.h"
#include "host/bounded_text.h"
#include "navmath/plan_geometry.h"

// Item overlay bits.
#define ITEM_RTE 0x01u
#define ITEM_WPT 0x02u
#define ITEM_VORD 0x04u
#define ITEM_NDB 0x08u
#define ITEM_ARPT 0x10u

// The map's area: below the data corners, above the bottom line.
#define MAP_TOP 44
#define MAP_BOTTOM 470

static int rounded(double x) { return (int)std::lround(x); }

static void compass(const NdView &v)
{
    double radius = v.mode == ND_ARC ? 368.0 : 200.0;
    double from = v.mode == ND_ARC ? v.upDegrees - 50.0 : 0.0;
    double to = v.mode == ND_ARC ? v.upDegrees + 50.0 : 360.0;
    CanvasArc(v.centreX, v.centreY, radius, from - v.upDegrees, to - v.upDegrees, 2.0, ND_WHITE);
    int first = (int)std::ceil(from / 5.0) * 5;
    for (int d = first; d <= to; d += 5) {
        int bearing = ((d % 360) + 360) % 360;
        bool ten = bearing % 10 == 0;
        double x0, y0, x1, y1;
        NdPolar(v, bearing, radius, &x0, &y0);
        NdPolar(v, bearing, radius + (ten ? 12.0 : 7.0), &x1, &y1);
        CanvasLine(x0, y0, x1, y1, 1.6, ND_WHITE);
        if (ten) {
            char number[4];
            TextFormat(number, sizeof number, "%d", bearing / 10);
            double tx, ty;
            NdPolar(v, bearing, radius + 22.0, &tx, &ty);
            CanvasText(tx, ty + 5.0, number, bearing % 30 == 0 ? ND_TEXT_LARGE : ND_TEXT_SMALL,
                       ND_ALIGN_CENTRE, ND_WHITE);
        }
    }
}

static void range_rings(const NdView &v)
{
    int range = NdSettings.Range;
    char label[12];
    if (v.mode == ND_ARC) {
        for (int q = 1; q <= 3; ++q) {
            double r = 368.0 * q / 4.0;
            CanvasArc(v.centreX, v.centreY, r, -50.0, 50.0, 1.2, ND_WHITE);
            TextFormat(label, sizeof label, "%d", range * q / 4);
            double x, y;
            NdPolar(v, v.upDegrees - 50.0, r, &x, &y);
            CanvasText(x - 6.0, y, label, ND_TEXT_SMALL, ND_ALIGN_RIGHT, ND_CYAN);
        }
        return;
    }
    CanvasArc(v.centreX, v.centreY, 100.0, 0.0, 360.0, 1.2, ND_WHITE);
    TextFormat(label, sizeof label, "%d", range / 4);
    CanvasText(v.centreX - 76.0, v.centreY + 76.0, label, ND_TEXT_SMALL, ND_ALIGN_RIGHT, ND_CYAN);
    TextFormat(label, sizeof label, "%d", range / 2);
    CanvasText(v.centreX - 146.0, v.centreY + 146.0, label, ND_TEXT_SMALL, ND_ALIGN_RIGHT, ND_CYAN);
}

static bool labelled(const NdWaypoint &w)
{
    uint32_t item = NdSettings.Item;
    if (item & ITEM_RTE)
        return true;
    switch (w.kind) {
    case WPT_KIND_FIX: return (item & ITEM_WPT) != 0;
    case WPT_KIND_VOR: return (item & ITEM_VORD) != 0;
    case WPT_KIND_NDB: return (item & ITEM_NDB) != 0;
    case WPT_KIND_APT: return (item & ITEM_ARPT) != 0;
    default: return false;
    }
}

// A waypoint's diamond, stamped: a plan draws hundreds of them.
static void diamond(double x, double y, uint32_t colour)
{
    static const double Corners[8] = {0.0, -7.0, 7.0, 0.0, 0.0, 7.0, -7.0, 0.0};
    CanvasStampOutline(x, y, Corners, 4, 2.0, colour);
}

// TOC and TOD: a short level line with an arrow, pointing up (TOC) or down.
static void profile_mark(double x, double y, bool climb)
{
    CanvasLine(x - 9.0, y, x + 3.0, y, 2.0, ND_WHITE);
    double dy = climb ? -6.0 : 6.0;
    double head[6] = {x + 3.0, y - 4.0, x + 3.0, y + 4.0, x + 10.0, y + dy};
    CanvasFill(head, 3, ND_WHITE);
}

// The legs in one paint, then each waypoint's symbol and ident.
static void route(const NdView &v)
{
    const NdInputsRecord &in = NdInputs;
    static double x[ND_MAX_WAYPOINTS], y[ND_MAX_WAYPOINTS];
    int32_t count = NdPlan.count < ND_MAX_WAYPOINTS ? NdPlan.count : ND_MAX_WAYPOINTS;
    for (int32_t i = 0; i < count; ++i) {
        NdProject(v, NdPlan.waypoints[i].latitude, NdPlan.waypoints[i].longitude, &x[i], &y[i]);
        if (i > 0)
            CanvasAddLine(x[i - 1], y[i - 1], x[i], y[i], 2.0);
    }
    CanvasPaint(ND_GREEN);
    for (int32_t i = 0; i < count; ++i) {
        const NdWaypoint &w = NdPlan.waypoints[i];
        if (x[i] < -20 || x[i] > 532 || y[i] < -20 || y[i] > 532)
            continue;
        bool to = i == in.toIndex;
        uint32_t colour = to ? ND_WHITE : ND_GREEN;
        if (w.kind == WPT_KIND_TOC || w.kind == WPT_KIND_TOD) {
            profile_mark(x[i], y[i], w.kind == WPT_KIND_TOC);
            continue;
        }
        if (i == count - 1 && w.kind == WPT_KIND_APT) {
            // The destination airport: a square with its ident, always shown.
            double xy[8] = {x[i] - 6, y[i] - 6, x[i] + 6, y[i] - 6, x[i] + 6, y[i] + 6, x[i] - 6, y[i] + 6};
            CanvasOutline(xy, 4, 2.0, ND_WHITE);
            CanvasText(x[i] + 10.0, y[i] + 16.0, w.ident, ND_TEXT_SMALL, ND_ALIGN_LEFT, ND_WHITE);
            continue;
        }
        diamond(x[i], y[i], colour);
        if (to || labelled(w))
            CanvasText(x[i] + 10.0, y[i] + 16.0, w.ident, ND_TEXT_SMALL, ND_ALIGN_LEFT, colour);
    }
}

static void vor_course(const NdView &v)
{
    const NdInputsRecord &in = NdInputs;
    double x0, y0, x1, y1;
    NdPolar(v, in.course, 190.0, &x0, &y0);
    NdPolar(v, in.course + 180.0, 190.0, &x1, &y1);
    CanvasLine(x0, y0, x1, y1, 3.0, ND_CYAN);
    if (!in.navSignal)
        return;
    // The deviation bar: up to two dots (80 px) either side of the course.
    double off = in.navDeviation * 80.0;
    double a = (in.course - v.upDegrees + 90.0) * navmath::kPlanPi / 180.0;
    double ox = off * std::sin(a), oy = -off * std::cos(a);
    double b0x, b0y, b1x, b1y;
    NdPolar(v, in.course, 60.0, &b0x, &b0y);
    NdPolar(v, in.course + 180.0, 60.0, &b1x, &b1y);
    CanvasLine(b0x + ox, b0y + oy, b1x + ox, b1y + oy, 3.0, ND_MAGENTA);
}

static void aircraft(const NdView &v)
{
    const NdInputsRecord &in = NdInputs;
    double x = v.centreX, y = v.centreY;
    double up = 0.0;
    if (v.mode == ND_PLAN) {
        if (!in.positionValid)
            return;
        NdProject(v, in.latitude, in.longitude, &x, &y);
        up = in.heading;
    }
    // A fuselage with wings and a tail, nose toward the heading.
    const double pts[][4] = {{0, -18, 0, 22}, {-18, -2, 18, -2}, {-7, 16, 7, 16}};
    double a = up * navmath::kPlanPi / 180.0, c = std::cos(a), s = std::sin(a);
    for (const auto &p : pts)
        CanvasLine(x + p[0] * c - p[1] * s, y + p[0] * s + p[1] * c, x + p[2] * c - p[3] * s,
                   y + p[2] * s + p[3] * c, 4.0, ND_YELLOW);
}

static void bugs(const NdView &v)
{
    const NdInputsRecord &in = NdInputs;
    if (v.mode == ND_PLAN)
        return;
    double radius = v.mode == ND_ARC ? 368.0 : 200.0;
    // Lubber line at the heading.
    double x0, y0, x1, y1;
    NdPolar(v, in.heading, radius - 14.0, &x0, &y0);
    NdPolar(v, in.heading, radius + 4.0, &x1, &y1);
    CanvasLine(x0, y0, x1, y1, 3.0, ND_YELLOW);
    // Selected heading: a cyan triangle outside the scale.
    double tip[2], left[2], right[2];
    NdPolar(v, in.headingBug, radius + 1.0, &tip[0], &tip[1]);
    NdPolar(v, in.headingBug - 2.5, radius + 14.0, &left[0], &left[1]);
    NdPolar(v, in.headingBug + 2.5, radius + 14.0, &right[0], &right[1]);
    double tri[6] = {tip[0], tip[1], left[0], left[1], right[0], right[1]};
    CanvasOutline(tri, 3, 2.0, ND_CYAN);
    // Track: a small green diamond on the scale.
    double tx, ty;
    NdPolar(v, in.track, radius - 8.0, &tx, &ty);
    double d[8] = {tx, ty - 6, tx + 5, ty, tx, ty + 6, tx - 5, ty};
    CanvasOutline(d, 4, 2.0, ND_GREEN);
}

static void corners(void)
{
    const NdInputsRecord &in = NdInputs;
    char text[40];
    TextFormat(text, sizeof text, "GS %3d  TAS %3d", rounded(in.groundSpeed), rounded(in.trueAirspeed));
    CanvasText(8, 18, text, ND_TEXT_LARGE, ND_ALIGN_LEFT, ND_WHITE);
    if (in.windSpeed >= 2.0) {
        int dir = rounded(in.windDirection) % 360;
        TextFormat(text, sizeof text, "%03d/%d", dir, rounded(in.windSpeed));
        CanvasText(8, 38, text, ND_TEXT_LARGE, ND_ALIGN_LEFT, ND_GREEN);
        // The arrow points where the wind blows, relative to the heading up.
        double a = (in.windDirection + 180.0 - in.heading) * navmath::kPlanPi / 180.0;
        double cx = 110.0, cy = 32.0, s = std::sin(a), c = std::cos(a);
        CanvasLine(cx - 10 * s, cy + 10 * c, cx + 10 * s, cy - 10 * c, 2.0, ND_GREEN);
        double head[6] = {cx + 10 * s, cy - 10 * c, cx + 4 * s - 4 * c, cy - 4 * c - 4 * s,
                          cx + 4 * s + 4 * c, cy - 4 * c + 4 * s};
        CanvasFill(head, 3, ND_GREEN);
    }
    if (in.toText[0] == '\0')
        return;
    CanvasText(504, 18, in.toText, ND_TEXT_LARGE, ND_ALIGN_RIGHT, ND_WHITE);
    CanvasText(504, 38, in.distanceText, ND_TEXT_LARGE, ND_ALIGN_RIGHT, ND_GREEN);
    if (in.etaText[0] != '\0')
        CanvasText(504, 58, in.etaText, ND_TEXT_LARGE, ND_ALIGN_RIGHT, ND_WHITE);
}

static void flag(const char *text, double y)
{
    CanvasText(256, y, text, ND_TEXT_LARGE, ND_ALIGN_CENTRE, ND_RED);
}

bool NdDrawPicture(uint32_t *pixels, int width, int height, int pitch)
{
    if (!CanvasBegin(pixels, width, height, pitch))
        return false;
    CanvasClear(ND_BLACK);
    const NdInputsRecord &in = NdInputs;
    bool plan = NdSettings.MapMode == 2;
    bool map = NdSettings.MapMode == 1 || plan;
    double refLat = in.latitude, refLon = in.longitude;
    if (plan && in.centreIndex >= 0) {
        refLat = NdPlan.waypoints[in.centreIndex].latitude;
        refLon = NdPlan.waypoints[in.centreIndex].longitude;
    }
    NdView v = NdViewFor(NdSettings.NDMode, NdSettings.MapMode, NdSettings.Range, in.heading, refLat, refLon);

    CanvasClip(0, MAP_TOP, width, MAP_BOTTOM);
    range_rings(v);
    bool mapShown = map && NdPlan.held && (plan ? in.centreIndex >= 0 : in.positionValid);
    if (mapShown)
        route(v);
    if (NdSettings.MapMode == 0)
        vor_course(v);
    CanvasNoClip();
    compass(v);
    bugs(v);
    aircraft(v);
    corners();
    if (map && !mapShown)
        flag("MAP NOT AVAIL", 300);
    if (!in.headingValid)
        flag("HDG", 330);
    if (plan && in.centreIndex >= 0) {
        char text[16];
        TextFormat(text, sizeof text, "CTR %s", NdPlan.waypoints[in.centreIndex].ident);
        CanvasText(256, 500, text, ND_TEXT_LARGE, ND_ALIGN_CENTRE, ND_GREEN);
        CanvasText(16, 500, "<", ND_TEXT_LARGE, ND_ALIGN_LEFT, ND_CYAN);
        CanvasText(496, 500, ">", ND_TEXT_LARGE, ND_ALIGN_RIGHT, ND_CYAN);
    }
    return true;
}
