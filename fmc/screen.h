// The FMC's text screen: fourteen lines whose buffers the host owns, the
// three paged lists that pages fill, the paging step that copies them onto
// the screen six rows at a time, the bottom-line fault report and the
// redraw counter through which the host learns that text changed.
#pragma once

#include <cstdint>

#include "host/gauge_abi.h"

#define FMC_LINE_COUNT 14
#define FMC_TITLE_LINE 0
#define FMC_BOTTOM_LINE 13
#define FMC_LIST_ENTRIES 256
#define DATA_ENTRY_SIZE 33
#define LABEL_ENTRY_SIZE 25
#define PATH_ENTRY_SIZE 260

// Page state (`FmcPage`).
enum FmcPageValue {
    PAGE_MENU = 0,
    PAGE_ROUTE = 1,
    PAGE_LEGS = 2,
    PAGE_PROGRESS = 3,
    PAGE_LOAD_PLAN = 4,
    PAGE_PERFORMANCE = 5,
    PAGE_POSITION_REF = 6
};

extern int32_t FmcPage;
extern int32_t RedrawCounter;
extern int32_t LastRendered;
extern int32_t ListPage;
extern int32_t DetailsShown;
extern char ExecLine[31];
extern char DataList[FMC_LIST_ENTRIES][DATA_ENTRY_SIZE];
extern char LabelList[FMC_LIST_ENTRIES][LABEL_ENTRY_SIZE];
extern char PlanPathList[FMC_LIST_ENTRIES][PATH_ENTRY_SIZE];

extern const char DashLine[];     // thirty dashes
extern const char ExecEngagedLine[]; // "---- EXEC --------------------"
extern const char BlankLine[];    // thirty blanks

// The fourteen line elements (fmc/tables.cpp). The host sets each one's text
// pointer during InstallElements; a line's buffer holds its text length in
// characters plus a terminator.
extern TextElement FmcLineElements[FMC_LINE_COUNT];

// Writes a line's text, cut to the line's length. Lines exist from the host's
// InstallElements on; before that (or for a bad line number) nothing happens.
void SetLine(int line, const char *text);
// The line's current text (an empty text before install).
const char *LineText(int line);
// Writes into a line from character position `at`; the line ends after it.
void PutLineAt(int line, int at, const char *text);
// Line 13's highlight span.
void SetBottomHighlight(int16_t start, int16_t end);

// Empties the lists; the page openers' first step.
void ClearDataAndLabels(void);
void ClearAllLists(void);

// The paging step: copies six list entries onto the data lines (and label
// lines when `withLabels`), writes the page indicator, and bounds *listPage.
void PageLists(int32_t *listPage, bool withLabels);
// Changes found by the POSITION REF tests while the host updates the lines,
// one per test; the next update cycle adds them to RedrawCounter.
extern int32_t PositionChanges;
#define REDRAW_COUNTER_TOP 100
// Pages the lists (and formats POSITION REF) for the counter's new value.
void RenderScreen(void);
// The screen part of the update cycle: counter wrap, then paging when the
// counter changed and the details view is not shown. Inline: most updates
// find nothing to do.
inline void ScreenUpdateTail(void)
{
    RedrawCounter += PositionChanges;
    PositionChanges = 0;
    // The counter runs 0 to 100; the wrap itself is a change the host sees.
    if (RedrawCounter > REDRAW_COUNTER_TOP)
        RedrawCounter = 0;
    // While the details view is shown its lines stay as it wrote them.
    if (RedrawCounter != LastRendered && !DetailsShown)
        RenderScreen();
}
// Shows a fault message highlighted on the bottom line.
void ShowFault(const char *message);
