// The ACT RTE LEGS page: one row per leg of the loaded plan, a label with the
// leg's course and length over a data line with its end waypoint's ident,
// the planned speed and the altitude; paged six legs at a time. Its builder
// is the LEGS key handler. Holds no state beyond the climb phase flags of
// one build.
#include "fmc/flightplan.h"
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "host/bounded_text.h"
#include "sound/sound_player.h"

static const char LegsTitle[] = "         ACT RTE LEGS         ";
static const char LegsFault[] = "- EXCEPTION   IN         LEGS -";

// A leg's end: its record's distance from record 0, as whole tenths when the
// field is written that way, else as the number the field reads.
struct LegEnd {
    int64_t tenths;
    double nm; // only when not exact
    bool exact;
};

static LegEnd read_leg_end(const char *record)
{
    LegEnd end = {0, 0.0, false};
    end.exact = WaypointDistanceTenths(record, &end.tenths);
    if (!end.exact)
        end.nm = WaypointDistance(record);
    return end;
}

// The distance as WaypointDistance reads it (tenths over ten are read
// correctly rounded, as this division is).
static double leg_end_nm(const LegEnd &end) { return end.exact ? (double)end.tenths / 10.0 : end.nm; }

// Course, the degree sign and the length of the leg from `from` to `to`,
// written in one pass. Between two distances of whole tenths (below a
// thousand million NM) the difference of their doubles lies within 1e-6 of
// the exact tenths, so "%3.1f" writes the exact difference: it is written
// from the integers. Any other pair is written from the doubles.
static void build_label(char *label, const char *record, const LegEnd &from, const LegEnd &to)
{
    TextWriter w = TextWriterStart(label, LABEL_ENTRY_SIZE);
    TextWriteN(&w, record + WPT_COURSE, WPT_COURSE_WIDTH);
    TextWriteText(&w, "\xB0         ");
    if (from.exact && to.exact && to.tenths >= from.tenths)
        TextWriteTenths(&w, (uint64_t)(to.tenths - from.tenths), 3);
    else
        TextWriteOneDecimal(&w, leg_end_nm(to) - leg_end_nm(from), 3); // "%3.1f"
    TextWriteText(&w, " NM");
}

// True when the record's ident is "*****" (a point without one). Read from
// the record, stopping at its end, rather than from the text just written.
static bool ident_is_stars(const char *record)
{
    for (int k = 0; k < WPT_IDENT_WIDTH; ++k)
        if (record[WPT_IDENT + k] != '*')
            return false;
    return true;
}

// Ident (or *TOC* / *TOD* for a point without one), the planned speed and
// the altitude as the record writes it, in one pass.
static void build_data(char *data, const char *record, int32_t speed)
{
    TextWriter w = TextWriterStart(data, DATA_ENTRY_SIZE);
    TextWriteN(&w, record + WPT_IDENT, WPT_IDENT_WIDTH);
    if (ident_is_stars(record))
        for (int k = 0; k < 3 && record[k] != '\0'; ++k)
            data[1 + k] = record[k];
    TextWriteText(&w, "          ");
    TextWriteInt(&w, speed, 3, true); // "%03d"
    TextWriteChar(&w, '/');
    TextWriteN(&w, record + WPT_ALTITUDE, WPT_ALTITUDE_WIDTH);
}

int GAUGE_CALL ShowLegsPage(void *point, uint32_t flags)
{
    (void)point;
    (void)flags;
    PlayClick(FMC_CLICK_SOUND);
    bool cruise = false;  // a TOC record has been met
    bool descent = false; // a TOD record has been met
    FmcPage = PAGE_LEGS;
    DetailsShown = 0;
    ClearAllLists();
    SetLine(0, LegsTitle);
    for (int line = 1; line <= 11; line += 2)
        SetLine(line, BlankLine);
    SetLine(FMC_BOTTOM_LINE, ExecLine);
    SetBottomHighlight(-1, -1);

    if (!PlanTextIntact()) {
        ShowFault(LegsFault); // the block's text lost its end: nothing is read
        return 0;
    }
    const AircraftPerformanceRecord &performance = FlightPlan.AircraftPerformance;
    // Leg n ends at record n; the table holds at most 255 records, so the
    // lists' 256 entries always have room for entry n - 1. Each record's
    // distance is read once, and kept as the next leg's start.
    const char *first = WaypointAt(0);
    LegEnd previous = first != nullptr ? read_leg_end(first) : LegEnd{0, 0.0, false};
    for (int32_t n = 1; n < FMC_LIST_ENTRIES; ++n) {
        const char *record = WaypointAt(n);
        if (record == nullptr)
            break;
        if (first == nullptr) {
            ShowFault(LegsFault);
            return 0;
        }
        if (WaypointKindIs(record, "TOC"))
            cruise = true;
        if (WaypointKindIs(record, "TOD"))
            descent = true;
        int32_t speed = descent  ? performance.descentSpeed
                        : cruise ? performance.cruiseSpeed
                                 : performance.climbSpeed;
        LegEnd end = read_leg_end(record);
        build_label(LabelList[n - 1], record, previous, end);
        build_data(DataList[n - 1], record, speed);
        previous = end;
    }
    RedrawCounter += 1;
    return 0;
}
