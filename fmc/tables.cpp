// NavComputer's declarations to the host: the gauge name, the element tree
// (bezel bitmap, legend overlay, fourteen text lines) and the mouse table of
// nineteen keys. The host reads these records in place; every value below is
// one the host relies on. Owns FmcLineElements, whose text pointers and
// bottom-line highlight span the screen code writes.
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "host/gauge_frame.h"

const char GaugeName[] = "ORLAN-Airbus-FMC-v3s";

#define FMC_RGB(r, g, b) ((uint32_t)(r) | ((uint32_t)(g) << 8) | ((uint32_t)(b) << 16))
#define LINE_X 30
#define LINE_WIDTH 220
#define LINE_TEXT_FORMAT 0x25u // centred both ways, single line
#define TEXT_DRAW_FLAGS 6u

// One text line of the screen: all lines share everything but their row,
// height, length and value routine; none has a source variable.
static constexpr TextElement ScreenLine(int32_t y, uint32_t height, uint32_t length,
                                        TextValueRoutine valueRoutine)
{
    TextElement e{};
    e.head.kind = ELEMENT_TEXT;
    e.head.resourceId = TEXT_ELEMENT_RESOURCE;
    e.head.x = LINE_X;
    e.head.y = y;
    e.head.header = &GaugeHeaderRecord;
    e.head.pairList = ElementPairList;
    e.head.drawFlags = TEXT_DRAW_FLAGS;
    e.valueRoutine = valueRoutine;
    e.width = LINE_WIDTH;
    e.height = height;
    e.textColour = FMC_RGB(31, 255, 255);
    e.backgroundColour = FMC_RGB(0, 0, 0);
    e.highlightColour = FMC_RGB(255, 0, 0);
    const char face[] = "Courier New";
    for (unsigned i = 0; i < sizeof face; ++i)
        e.fontFace[i] = face[i];
    e.fontWeight = 400;
    e.charSet = 1;
    e.formatFlags = LINE_TEXT_FORMAT;
    e.textLength = length;
    return e;
}

// Title, then six rows of a short label line over a tall data line, then the
// bottom line. Line 2 (row 1's data) also watches the position on POSITION REF.
constinit TextElement FmcLineElements[FMC_LINE_COUNT] = {
    ScreenLine(8, 13, 33, LineValue),
    ScreenLine(21, 13, 33, LineValue),   ScreenLine(34, 17, 25, PositionLineValue),
    ScreenLine(51, 13, 33, LineValue),   ScreenLine(64, 17, 25, LineValue),
    ScreenLine(81, 13, 33, LineValue),   ScreenLine(94, 17, 25, LineValue),
    ScreenLine(111, 13, 33, LineValue),  ScreenLine(124, 17, 25, LineValue),
    ScreenLine(141, 13, 33, LineValue),  ScreenLine(154, 17, 25, LineValue),
    ScreenLine(171, 13, 33, LineValue),  ScreenLine(184, 17, 25, LineValue),
    ScreenLine(201, 13, 33, LineValue),
};

// The legend overlay lies exactly over the bezel; both are always drawn.
static constinit StaticImageElement LegendOverlay = {
    {ELEMENT_STATIC_IMAGE, 1500, 0, 0, {0, 0, 0, 0}, &GaugeHeaderRecord, 0, nullptr,
     ElementPairList, 5, 0, 0},
    nullptr,
    {0, 0, 0, 0}};

static constinit GaugeElementHead *FmcChildren[] = {
    &LegendOverlay.head,
    &FmcLineElements[0].head,  &FmcLineElements[1].head,  &FmcLineElements[2].head,
    &FmcLineElements[3].head,  &FmcLineElements[4].head,  &FmcLineElements[5].head,
    &FmcLineElements[6].head,  &FmcLineElements[7].head,  &FmcLineElements[8].head,
    &FmcLineElements[9].head,  &FmcLineElements[10].head, &FmcLineElements[11].head,
    &FmcLineElements[12].head, &FmcLineElements[13].head, nullptr};

static constinit StaticImageElement Bezel = {
    {ELEMENT_STATIC_IMAGE, 1000, 0, 0, {0, 0, 0, 0}, &GaugeHeaderRecord, 0, FmcChildren, nullptr,
     1, 0, 0},
    nullptr,
    {0, 0, 0, 0}};

GaugeElementHead *GaugeRootElement = &Bezel.head;

#define KEY_CURSOR 5
#define KEY(x, y, w, h, handler) {MOUSE_AREA, x, y, w, h, KEY_CURSOR, 0, MOUSE_PUSH, 0, handler, 0}

// Line keys sit level with the data lines of their rows; the function keys
// below the screen in an upper row of five and a lower row of which only
// PROG and EXEC have areas. The host sends no event of its own: each
// handler does its key's work.
MouseArea GaugeMouseTable[] = {
    {MOUSE_GROUP_START, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0},
    KEY(5, 36, 23, 15, LineKey1),
    KEY(5, 66, 23, 15, LineKey2),
    KEY(5, 96, 23, 15, LineKey3),
    KEY(5, 126, 23, 15, LineKey4),
    KEY(5, 156, 23, 15, LineKey5),
    KEY(5, 186, 23, 15, LineKey6),
    KEY(252, 36, 23, 15, ClickOnlyKey),
    KEY(252, 66, 23, 15, ClickOnlyKey),
    KEY(252, 96, 23, 15, PreviousWaypointKey),
    KEY(252, 126, 23, 15, NextWaypointKey),
    KEY(252, 156, 23, 15, ClickOnlyKey),
    KEY(252, 186, 23, 15, ClickOnlyKey),
    KEY(29, 225, 32, 19, MenuKey),
    KEY(67, 225, 32, 19, ShowRoutePage),
    KEY(105, 225, 32, 19, ShowLegsPage),
    KEY(143, 225, 32, 19, PreviousPageKey),
    KEY(181, 225, 32, 19, NextPageKey),
    KEY(29, 251, 32, 19, ShowProgressPage),
    KEY(67, 251, 32, 19, EngageExec),
    {MOUSE_GROUP_END, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0},
    {MOUSE_END, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0},
};
