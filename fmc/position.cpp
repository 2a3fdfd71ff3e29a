// The POSITION REF page: its opener, and the formatting of its position
// lines at each paging while it is shown. Holds no state of its own: the page
// lives in FmcPage, DataList and the previous-value fields of the six
// variable records it reads.
#include "fmc/pages.h"
#include "fmc/position_text.h"
#include "fmc/screen.h"
#include "fmc/variables.h"
#include "host/bounded_text.h"

static const char PositionFault[] = "- EXCEPTION   IN          POS -";

static const FmcVariableIndex PositionVariables[] = {VAR_LATITUDE,   VAR_LONGITUDE,
                                                     VAR_AIRSPEED,   VAR_WIND_SPEED,
                                                     VAR_WIND_DIRECTION, VAR_HEADING};

void OpenPositionPage(void)
{
    ClearAllLists();
    FmcPage = PAGE_POSITION_REF;
    SetLine(0, "         POSITION REF         ");
    SetLine(1, DashLine);
    SetLine(3, "FMC POS                     KT");
    SetLine(5, "IRS L                       KT");
    SetLine(7, "IRS C                       KT");
    SetLine(9, "IRS R                       kT");
    SetLine(11, BlankLine);
    SetLine(FMC_BOTTOM_LINE, ExecLine);
    SetBottomHighlight(-1, -1);
    // DataList stays empty here: every paging while the page is shown fills
    // it from the present values.
}

// Entry 0 stays empty, so the page counts as one page and data line 2 is
// blank; entries 1 to 4 (FMC POS, IRS L, IRS C, IRS R) carry the same text.
void FormatPositionLines(void)
{
    for (FmcVariableIndex v : PositionVariables)
        Var(v)->previous = Var(v)->value;
    PositionReading reading = {Value(VAR_LATITUDE),  Value(VAR_LONGITUDE),      Value(VAR_AIRSPEED),
                               Value(VAR_WIND_SPEED), Value(VAR_WIND_DIRECTION), Value(VAR_HEADING)};
    if (!FormatPositionText(DataList[1], DATA_ENTRY_SIZE, &reading)) {
        ShowFault(PositionFault); // the paging of this update still follows
        return;
    }
    for (int i = 2; i <= 4; ++i)
        TextCopy(DataList[i], DATA_ENTRY_SIZE, DataList[1]);
}
