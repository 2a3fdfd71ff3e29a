// The WAYPOINT DETAILS view: the stored kind, ident, name, frequency and
// position texts of one waypoint, shown over the LEGS or PROGRESS page while
// DetailsShown is set, and closed again by the next line key with a details
// action. Holds no state of its own besides DetailsShown (the screen's).
#include "fmc/flightplan.h"
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "host/bounded_text.h"

static const char DetailsTitle[] = "       WAYPOINT DETAILS       ";
static const char DetailsFault[] = "- EXCEPTION   IN   WPTDETAILS -";
static const char BackLine[] = "> BACK                        ";
static const char LegsTitle[] = "         ACT RTE LEGS         ";

// The PROGRESS page's fixed lines (line, text), given back when the view
// closes over it; its rows come back from the lists at the next paging.
static const struct {
    int line;
    const char *text;
} ProgressLines[] = {
    {0, "           PROGRESS           "}, {1, "------------------------------"},
    {3, "LAST                   ATA    "}, {5, "TO           DIST      ETA    "},
    {7, "NEXT                          "}, {9, "DEST                          "},
    {11, "                              "},
};

// A field of the record, `width` characters from `column`, as the line's
// whole text.
static void show_field(int line, const char *record, int column, int width)
{
    char field[WAYPOINT_RECORD_LENGTH + 1];
    TextCopyN(field, sizeof field, record + column, (size_t)width);
    SetLine(line, field);
}

static void close_details(void)
{
    DetailsShown = 0;
    if (FmcPage == PAGE_LEGS) {
        SetLine(0, LegsTitle);
    } else if (FmcPage == PAGE_PROGRESS) {
        for (const auto &fixed : ProgressLines)
            SetLine(fixed.line, fixed.text);
    }
}

void ToggleWaypointDetails(int32_t n)
{
    if (DetailsShown) {
        close_details();
        return;
    }
    SetLine(0, DetailsTitle);
    SetLine(1, DashLine);
    for (int line = 2; line <= 11; ++line)
        SetLine(line, BlankLine);
    SetLine(12, BackLine);
    SetLine(FMC_BOTTOM_LINE, ExecLine);
    SetBottomHighlight(-1, -1);
    SetLine(6, "Freq: ");
    if (!PlanTextIntact()) {
        ShowFault(DetailsFault); // the block's text lost its end: nothing is read
        return;
    }
    // A number without a record (outside the table, or an empty entry) shows
    // the view with its fields blank.
    const char *record = WaypointAt(n);
    if (record != nullptr) {
        show_field(2, record, WPT_KIND, 10);
        show_field(3, record, WPT_NAME, WPT_NAME_WIDTH);
        char frequency[WPT_FREQUENCY_WIDTH + 1];
        TextCopyN(frequency, sizeof frequency, record + WPT_FREQUENCY, WPT_FREQUENCY_WIDTH);
        PutLineAt(6, 6, frequency);
        show_field(8, record, WPT_LATITUDE, WPT_POSITION_WIDTH);
        show_field(10, record, WPT_LONGITUDE, WPT_POSITION_WIDTH);
    }
    DetailsShown = 1;
}
