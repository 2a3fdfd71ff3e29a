// The PROGRESS page: its opener (the PROG key) and the four rows LAST, TO,
// NEXT and DEST that the navigation pass fills while the page is shown, with
// distances from the pass and estimated times from LastAta and the plan's
// elapsed times. Owns no state beyond DataList entries 1 to 4.
#include <cmath>
#include <cstring>

#include "fmc/flightplan.h"
#include "fmc/guidance.h"
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "fmc/variables.h"
#include "host/bounded_text.h"
#include "sound/sound_player.h"

#define ROW_WIDTH 25
#define TIME_COLUMN 17
#define MARKER_COLUMN 24

int GAUGE_CALL ShowProgressPage(void *point, uint32_t flags)
{
    (void)point;
    (void)flags;
    PlayClick(FMC_CLICK_SOUND);
    ClearAllLists();
    FmcPage = PAGE_PROGRESS;
    DetailsShown = 0;
    SetLine(0, "           PROGRESS           ");
    SetLine(1, DashLine);
    SetLine(3, "LAST                   ATA    ");
    SetLine(5, "TO           DIST      ETA    ");
    SetLine(7, "NEXT                          ");
    SetLine(9, "DEST                          ");
    SetLine(11, BlankLine);
    SetLine(FMC_BOTTOM_LINE, ExecLine);
    SetBottomHighlight(-1, -1);
    RedrawCounter += 1;
    // The next update's change test then finds a change and runs the pass
    // that fills the rows.
    Var(VAR_LATITUDE)->previous = 0.0;
    Var(VAR_LONGITUDE)->previous = 0.0;
    return 0;
}

// Starts a row with the record's ident (its kind instead when the ident is
// "*****" and `kindForBlank`), at most five characters, then five spaces.
static void StartRow(char *row, const char *record, bool kindForBlank)
{
    const char *ident = record + 5;
    if (kindForBlank && strncmp(ident, "*****", 5) == 0)
        ident = record;
    // Blank-padded to its five columns, also when a record cut short by the
    // end of the plan holds less.
    TextCopyN(row, DATA_ENTRY_SIZE, ident, 5);
    TextPutAt(row, DATA_ENTRY_SIZE, 5, "     ");
}

// Pads a row with spaces to the row width.
static void PadRow(char *row)
{
    size_t n = strlen(row);
    for (; n < ROW_WIDTH && n + 1 < DATA_ENTRY_SIZE; ++n)
        row[n] = ' ';
    row[n] = '\0';
}

// Writes five time characters over columns 17 to 21 of a padded row.
static void PutTime(char *row, const char *time)
{
    for (int i = 0; i < 5 && time[i] != '\0'; ++i)
        row[TIME_COLUMN + i] = time[i];
}

void EstimatedClockTime(int32_t lastHours, int32_t lastMinutes, int32_t pointHours,
                        int32_t pointMinutes, const char *lastAta, char *out)
{
    int64_t h = (int64_t)pointHours - lastHours;
    int64_t m = 1 - (int64_t)lastMinutes + pointMinutes;
    if (m < 0) {
        m += 60;
        h -= 1;
    }
    // LastAta is "HHMMz": its hours are the first two characters only.
    char hours[3];
    TextCopyN(hours, sizeof hours, lastAta, 2);
    m += LeadingInteger(lastAta[0] != '\0' && lastAta[1] != '\0' ? lastAta + 2 : "");
    h += LeadingInteger(hours);
    // Minutes carry into hours, and a time of a day or more (or before
    // midnight, from plan times that run backwards) is still a clock time.
    int64_t minutes = (h * 60 + m) % (24 * 60);
    if (minutes < 0)
        minutes += 24 * 60;
    TextWriter w = TextWriterStart(out, 6); // "%02d%02dz"
    TextWriteInt(&w, minutes / 60, 2, true);
    TextWriteInt(&w, minutes % 60, 2, true);
    TextWriteChar(&w, 'z');
}

bool EstimatedTime(int32_t j, char *out)
{
    const char *last = WaypointAt(ActiveWaypointIndex - 1);
    const char *point = WaypointAt(j);
    if (last == nullptr || point == nullptr)
        return false;
    EstimatedClockTime(WaypointHours(last), WaypointMinutes(last), WaypointHours(point),
                       WaypointMinutes(point), LastAta, out);
    return true;
}

static void AppendDistance(char *row, double distance, bool tenths)
{
    TextWriter w = TextWriterAppend(row, DATA_ENTRY_SIZE);
    int32_t whole = TruncateToInt(distance);
    TextWriteInt(&w, whole, 0, false); // "%d", then ".%1d" for tenths
    if (tenths) {
        TextWriteChar(&w, '.');
        TextWriteInt(&w, TruncateToInt((distance - whole) * 10.0), 1, false);
    }
}

bool FillProgressRows(double latA, double lonA, double scale)
{
    int32_t a = ActiveWaypointIndex;
    int32_t w = FlightPlan.LastWaypointIndex;
    const char *last = WaypointAt(a - 1);
    const char *to = WaypointAt(a);
    if (last == nullptr || to == nullptr)
        return false;
    char eta[6];

    // LAST: before take-off the row shows the present time.
    char *row = DataList[1];
    StartRow(row, last, true);
    TextAppend(row, DATA_ENTRY_SIZE, "              ");
    if (TakeoffTime[0] == '\0') {
        TextWriter w = TextWriterStart(LastAta, sizeof LastAta); // "%02d%02dz"
        TextWriteInt(&w, TruncateToInt(Value(VAR_CLOCK_HOURS)), 2, true);
        TextWriteInt(&w, TruncateToInt(Value(VAR_CLOCK_MINUTES)), 2, true);
        TextWriteChar(&w, 'z');
    }
    TextPutAt(row, DATA_ENTRY_SIZE, TIME_COLUMN, LastAta);

    // TO: distance to the TO waypoint in tenths, cut not rounded.
    double d2 = PointDistance(latA, lonA, ParseLatitude(to + 46), ParseLongitude(to + 60), scale,
                              nullptr, nullptr);
    row = DataList[2];
    StartRow(row, to, true);
    AppendDistance(row, d2, true);
    PadRow(row);
    row[MARKER_COLUMN] = '^';
    if (!EstimatedTime(a, eta))
        return false;
    PutTime(row, eta);

    if (a >= w) {
        DataList[3][0] = '\0'; // the DEST row keeps what it last held
        return true;
    }
    const char *next = WaypointAt(a + 1);
    const char *dest = WaypointAt(w);
    if (next == nullptr || dest == nullptr)
        return false;
    double dn = d2 + WaypointDistance(next) - WaypointDistance(to);
    row = DataList[3];
    StartRow(row, next, true);
    AppendDistance(row, dn, false);
    PadRow(row);
    row[MARKER_COLUMN] = 'v';
    if (!EstimatedTime(a + 1, eta))
        return false;
    PutTime(row, eta);

    double dd = dn + WaypointDistance(dest) - WaypointDistance(next);
    row = DataList[4];
    StartRow(row, dest, false);
    AppendDistance(row, dd, false);
    PadRow(row);
    if (!EstimatedTime(w, eta))
        return false;
    PutTime(row, eta);
    return true;
}
