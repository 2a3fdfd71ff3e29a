// The ROUTE page: departure and arrival airport, runway, runway heading and
// length side by side, read afresh from the loaded plan's sections, and the
// ATIS frequencies of the airports' waypoint records. Its builder is the RTE
// key handler. Holds no state of its own.
#include <cstring>

#include "fmc/flightplan.h"
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "host/bounded_text.h"
#include "sound/sound_player.h"

static const char RouteTitle[] = "            ROUTE             ";
static const char RouteFault[] = "- EXCEPTION   IN          RTE -";
static const char *const RouteLabels[] = {
    "DEPARTURE              ARRIVAL", "RUNWAY                  RUNWAY",
    "HDG                        HDG", "LENGTH                  LENGTH",
    "ATIS                      ATIS"};

// Entries of DataList the page fills; entry 0 stays empty.
#define AIRPORT_ENTRY 1
#define DESIGNATOR_ENTRY 2
#define HEADING_ENTRY 3
#define LENGTH_ENTRY 4
#define ATIS_ENTRY 5

// Columns of the arrival values.
#define ARRIVAL_AIRPORT_COLUMN 19
#define ARRIVAL_RUNWAY_COLUMN 21
#define ARRIVAL_LENGTH_COLUMN 19
#define ARRIVAL_ATIS_COLUMN 18

static const char Blanks20[] = "                    ";

// Writes a piece of plan text into a list entry from column `at`; the entry
// ends after it. A piece longer than the entry is cut at the entry's end.
static void put_span(char *entry, size_t at, PlanSpan span)
{
    if (span.text == nullptr)
        return;
    char piece[DATA_ENTRY_SIZE];
    TextCopyN(piece, sizeof piece, span.text, span.length);
    TextPutAt(entry, DATA_ENTRY_SIZE, at, piece);
}

static void put_runway(const RunwayField &runway, size_t designatorAt, size_t lengthAt)
{
    put_span(DataList[DESIGNATOR_ENTRY], designatorAt, runway.designator);
    put_span(DataList[HEADING_ENTRY], designatorAt, runway.heading);
    put_span(DataList[LENGTH_ENTRY], lengthAt, runway.length);
}

// Five characters of each text, equal; a text shorter than five never
// matches.
static bool same_five(const char *a, const char *b)
{
    for (int k = 0; k < WPT_IDENT_WIDTH; ++k)
        if (a[k] == '\0' || b[k] == '\0' || a[k] != b[k])
            return false;
    return true;
}

// The entry's text from column `at`, or an empty text when it is shorter.
static const char *entry_from(const char *entry, size_t at)
{
    for (size_t i = 0; i < at; ++i)
        if (entry[i] == '\0')
            return "";
    return entry + at;
}

// "000.00" is a record without a frequency: shown as dashes.
static void dash_missing_frequency(char *frequency)
{
    if (strncmp(frequency, "000.00", 6) == 0)
        memcpy(frequency, "---.--", 6);
}

// The ATIS column of each airport takes the frequency of the last waypoint
// record whose ident matches its airport text.
static void fill_atis(void)
{
    const char *airports = DataList[AIRPORT_ENTRY];
    char *atis = DataList[ATIS_ENTRY];
    for (int32_t i = 0;; ++i) {
        const char *record = WaypointAt(i);
        if (record == nullptr)
            break;
        const char *ident = record + WPT_IDENT;
        char frequency[WPT_FREQUENCY_WIDTH + 1];
        TextCopyN(frequency, sizeof frequency, record + WPT_FREQUENCY, WPT_FREQUENCY_WIDTH);
        if (same_five(ident, airports))
            TextCopy(atis, DATA_ENTRY_SIZE, frequency);
        dash_missing_frequency(atis);
        if (same_five(ident, entry_from(airports, ARRIVAL_AIRPORT_COLUMN))) {
            TextPutAt(atis, DATA_ENTRY_SIZE, ARRIVAL_ATIS_COLUMN, frequency);
            dash_missing_frequency(atis + ARRIVAL_ATIS_COLUMN);
        }
    }
}

static void fill_route(const char *text)
{
    AirportSection departure = ReadAirportSection(text, "[DEPARTURE]");
    if (departure.found) {
        put_span(DataList[AIRPORT_ENTRY], 0, departure.airport);
        if (departure.hasRunway)
            put_runway(departure.runway, 0, 0);
    }
    for (int e = AIRPORT_ENTRY; e <= LENGTH_ENTRY; ++e)
        TextAppend(DataList[e], DATA_ENTRY_SIZE, Blanks20);

    AirportSection arrival = ReadAirportSection(text, "[ARRIVAL]");
    if (arrival.found) {
        put_span(DataList[AIRPORT_ENTRY], ARRIVAL_AIRPORT_COLUMN, arrival.airport);
        if (arrival.hasRunway)
            put_runway(arrival.runway, ARRIVAL_RUNWAY_COLUMN, ARRIVAL_LENGTH_COLUMN);
    }
    fill_atis();
}

int GAUGE_CALL ShowRoutePage(void *point, uint32_t flags)
{
    (void)point;
    (void)flags;
    PlayClick(FMC_CLICK_SOUND);
    FmcPage = PAGE_ROUTE;
    DetailsShown = 0;
    ClearAllLists();
    SetLine(0, RouteTitle);
    SetLine(1, DashLine);
    for (int i = 0; i < 5; ++i)
        SetLine(3 + 2 * i, RouteLabels[i]);
    SetLine(FMC_BOTTOM_LINE, ExecLine);
    SetBottomHighlight(-1, -1);
    if (FlightPlan.blockView.bytes != nullptr) {
        // A plan whose text lost its end in the block cannot be read safely.
        const char *text = PlanText();
        if (text == nullptr) {
            ShowFault(RouteFault); // ends the build; the fault bumps the counter
            return 0;
        }
        fill_route(text);
    }
    RedrawCounter += 1;
    return 0;
}
