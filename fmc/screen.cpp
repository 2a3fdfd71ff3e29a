// The FMC's text screen: writing the fourteen lines through the buffers the
// host hands out, the three paged lists, the paging step that copies six
// entries at a time onto the data lines, the screen part of the update cycle,
// the bottom-line fault report and the lines' value routines.
//
// Owns the FmcScreen state: DataList, LabelList, PlanPathList, ListPage,
// LastRendered, DetailsShown, ExecLine and RedrawCounter, and the position
// changes that line 2's value routine has found but not yet counted. The
// line elements themselves are declared in fmc/tables.cpp, FmcPage in
// fmc/keys.cpp.
#include <cstring>

#include "fmc/pages.h"
#include "fmc/position_text.h"
#include "fmc/screen.h"
#include "fmc/variables.h"
#include "host/bounded_text.h"

#define ROWS_PER_PAGE 6
#define INDICATOR_POSITION 27

const char DashLine[] = "------------------------------";
const char ExecEngagedLine[] = "---- EXEC --------------------";
const char BlankLine[] = "                              ";

char DataList[FMC_LIST_ENTRIES][DATA_ENTRY_SIZE] = {};
char LabelList[FMC_LIST_ENTRIES][LABEL_ENTRY_SIZE] = {};
char PlanPathList[FMC_LIST_ENTRIES][PATH_ENTRY_SIZE] = {};
int32_t ListPage = 1;     // 1-based list page shown; never below 1
int32_t LastRendered = 0; // RedrawCounter at the last paging
int32_t DetailsShown = 0; // the waypoint details view owns the screen
char ExecLine[31] = "------------------------------";
int32_t RedrawCounter = 1; // runs 0 to 100; every change of screen text bumps it

int32_t PositionChanges = 0;

// The line's buffer and its size in bytes, or null before InstallElements
// (and for a line number outside the screen).
static char *LineBuffer(int line, size_t *capacity)
{
    if (line < 0 || line >= FMC_LINE_COUNT)
        return nullptr;
    TextElement *element = &FmcLineElements[line];
    *capacity = (size_t)element->textLength + 1;
    return element->text;
}

void SetLine(int line, const char *text)
{
    size_t capacity = 0;
    char *buffer = LineBuffer(line, &capacity);
    if (buffer != nullptr)
        TextCopy(buffer, capacity, text);
}

const char *LineText(int line)
{
    size_t capacity = 0;
    const char *buffer = LineBuffer(line, &capacity);
    return buffer != nullptr ? buffer : "";
}

void PutLineAt(int line, int at, const char *text)
{
    size_t capacity = 0;
    char *buffer = LineBuffer(line, &capacity);
    if (buffer != nullptr && at >= 0)
        TextPutAt(buffer, capacity, (size_t)at, text);
}

void SetBottomHighlight(int16_t start, int16_t end)
{
    FmcLineElements[FMC_BOTTOM_LINE].highlightStart = start;
    FmcLineElements[FMC_BOTTOM_LINE].highlightEnd = end;
}

void ClearDataAndLabels(void)
{
    memset(DataList, 0, sizeof DataList);
    memset(LabelList, 0, sizeof LabelList);
}

void ClearAllLists(void)
{
    ClearDataAndLabels();
    // Paths are only ever read as texts: an empty text clears an entry
    // without writing the whole 66 KB list on every page change.
    for (char *path : PlanPathList)
        path[0] = '\0';
}

// Entry `index` of a list, or an empty text for an index outside it: a list
// page raised past the list (NEXT PAGE twice between two updates, or the
// last page of a full list) must not read beyond the table.
static const char *EntryOrEmpty(const char *list, size_t entrySize, int64_t index)
{
    if (index < 0 || index >= FMC_LIST_ENTRIES)
        return "";
    return list + (size_t)index * entrySize;
}

void PageLists(int32_t *listPage, bool withLabels)
{
    int32_t n = 0;
    while (n < FMC_LIST_ENTRIES && DataList[n][0] != '\0')
        ++n;
    int32_t pageCount = n / ROWS_PER_PAGE + (n % ROWS_PER_PAGE != 0 ? 1 : 0);
    if (pageCount == 0)
        pageCount = 1;
    if (*listPage > pageCount)
        *listPage = pageCount;
    if (*listPage < 1)
        *listPage = 1;

    char indicator[16];
    TextFormat(indicator, sizeof indicator, "%d/%d", (int)*listPage, (int)pageCount);
    PutLineAt(FMC_TITLE_LINE, INDICATOR_POSITION, indicator);

    int64_t first = (int64_t)(*listPage - 1) * ROWS_PER_PAGE;
    for (int i = 0; i < ROWS_PER_PAGE; ++i)
        SetLine(2 + 2 * i, EntryOrEmpty(&DataList[0][0], DATA_ENTRY_SIZE, first + i));
    if (withLabels)
        for (int i = 0; i < ROWS_PER_PAGE; ++i)
            SetLine(1 + 2 * i, EntryOrEmpty(&LabelList[0][0], LABEL_ENTRY_SIZE, first + i));
}

void RenderScreen(void)
{
    LastRendered = RedrawCounter;
    if (FmcPage == PAGE_POSITION_REF)
        FormatPositionLines();
    PageLists(&ListPage, FmcPage == PAGE_LEGS);
}

void ShowFault(const char *message)
{
    SetBottomHighlight(0, 33);
    SetLine(FMC_BOTTOM_LINE, message); // ExecLine keeps its text
    RedrawCounter += 1;
}

// Value routine of every line but line 2: the host re-renders a line when
// the returned value changes.
double GAUGE_CALL LineValue(double ignored)
{
    (void)ignored;
    return (double)RedrawCounter;
}

// Value routine of line 2: while POSITION REF is shown it also watches the
// position and speed, and counts a change for each of them that moved far
// enough, so that the next update reformats the page.
//
// The changes reach RedrawCounter only at the next update cycle, before its
// paging. Bumping the counter here, in the middle of the host's pass over
// the lines, would have the host re-render lines 2 to 13 at once with the
// old text, and then see no change when the reformatted text is in place:
// the position lines would stay one change behind.
double GAUGE_CALL PositionLineValue(double ignored)
{
    (void)ignored;
    if (FmcPage == PAGE_POSITION_REF)
        PositionChanges += PositionChangeCount(Var(VAR_LATITUDE), Var(VAR_LONGITUDE), Var(VAR_AIRSPEED));
    return (double)RedrawCounter;
}
