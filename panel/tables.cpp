// The panel's element list and mouse table: static records that the host
// reads in place, byte for byte. Owns the element records (the host writes
// into their host words and text buffer pointers) and the mouse table.
//
// Element order matters beyond drawing: the host evaluates the lights in
// this order, so the HDG light latches before NAV, BC and LOC read it, and
// the LVL light latches after NAV and BC but before LOC.
#include "host/gauge_frame.h"
#include "panel/controls.h"
#include "panel/displays.h"
#include "panel/tables.h"
#include "panel/window_text.h"

// Colours as the host takes them, 0x00BBGGRR.
#define WINDOW_TEXT_COLOUR 0x0000FFFFu      // yellow, RGB 255, 255, 0
#define WINDOW_BACKGROUND_COLOUR 0x00051969u // the face's window red, RGB 105, 25, 5
#define WINDOW_HIGHLIGHT_COLOUR 0x000080FFu  // orange, RGB 255, 128, 0

// Bitmap resources; an icon's state k is its resource + 3k.
enum PanelBitmap : uint32_t {
    BITMAP_FACE = 4096,
    BITMAP_LEGENDS = 5376,
    BITMAP_LEVER = 8192,
    BITMAP_LIGHT = 8208,
    BITMAP_KNOB = 9472,
    BITMAP_YAW_DAMPER = 12288
};

// Drawing flags of the element heads.
#define DRAW_ROOT 1u
#define DRAW_OVERLAY 5u
#define DRAW_TEXT 6u
#define DRAW_LIGHT 7u
#define DRAW_SELECTOR 3u

static const TripleEntry CourseWindowList[] = {{14, 0, 2}, {0, 0, 0}};

static constexpr HostVariable source(uint32_t token) { return {token, {0, 0}, 0.0, 0.0}; }

static constexpr GaugeElementHead head(uint32_t kind, uint32_t resource, int32_t x, int32_t y,
                                       const PairEntry *pairList, uint32_t flags, uint32_t word52)
{
    return {kind, resource, x, y, {0, 0, 0, 0}, &GaugeHeaderRecord, 0, nullptr, pairList, flags, word52, 0};
}

static constexpr TextElement window(int32_t x, int32_t y, uint32_t word52, uint32_t firstToken,
                                    uint32_t secondToken, TextValueRoutine routine, uint32_t width,
                                    uint32_t height, uint32_t length, const TripleEntry *tripleList)
{
    return {
        .head = head(ELEMENT_TEXT, TEXT_ELEMENT_RESOURCE, x, y, ElementPairList, DRAW_TEXT, word52),
        .sources = {source(firstToken), source(secondToken), source(0)},
        .hostWords144 = {0, 0, 0, 0, 0, 0, 0, 0, 0},
        .valueRoutine = routine,
        .text = nullptr,
        .word188 = 0,
        .width = width,
        .height = height,
        .word200 = 0,
        .word204 = 0,
        .textColour = WINDOW_TEXT_COLOUR,
        .backgroundColour = WINDOW_BACKGROUND_COLOUR,
        .highlightColour = WINDOW_HIGHLIGHT_COLOUR,
        .zero220 = {0, 0, 0, 0, 0, 0, 0},
        .fontFace = "Courier New",
        .fontWeight = 400,
        .charSet = 1,
        .formatFlags = 0,
        .textLength = length,
        .highlightStart = 0,
        .highlightEnd = 0,
        .tripleList = tripleList,
        .zero304 = {0, 0},
    };
}

static constexpr IconElement icon(uint32_t resource, int32_t x, int32_t y, uint32_t flags,
                                  uint32_t token, IconValueRoutine routine, uint32_t states)
{
    // Lights are listed; the selector knobs and levers (flags 3) are not.
    const PairEntry *pairList = flags == DRAW_SELECTOR ? nullptr : ElementPairList;
    return {
        .head = head(ELEMENT_ICON, resource, x, y, pairList, flags, 0),
        .source = source(token),
        .valueRoutine = routine,
        .zero92 = {0, 0, 0, 0, 0},
        .stateCount = states,
        .zero116 = {0, 0, 0, 0, 0},
    };
}

static constexpr StaticImageElement image(uint32_t resource, const PairEntry *pairList, uint32_t flags,
                                          GaugeElementHead **children)
{
    StaticImageElement element = {head(ELEMENT_STATIC_IMAGE, resource, 0, 0, pairList, flags, 0),
                                  nullptr, {0, 0, 0, 0}};
    element.head.children = children;
    return element;
}

static StaticImageElement LegendOverlay = image(BITMAP_LEGENDS, ElementPairList, DRAW_OVERLAY, nullptr);
static IconElement ApLight = icon(BITMAP_LIGHT, 455, 56, DRAW_LIGHT, 0x67, OnOffLightState, 3);
static IconElement AthrLight = icon(BITMAP_LIGHT, 475, 83, DRAW_LIGHT, 0x7B, OnOffLightState, 2);
TextElement HdgWindow = window(387, 14, 2, 0x6B, 0, HdgWindowValue, 30, 16, HDG_WINDOW_LENGTH, nullptr);
TextElement AltWindow = window(542, 14, 1, 0x6D, 0x14F, AltWindowValue, 50, 16, ALT_WINDOW_LENGTH, nullptr);
TextElement SpdWindow = window(315, 14, 0, 0x74, 0x76, SpdWindowValue, 30, 16, SPD_WINDOW_LENGTH, nullptr);
TextElement VsWindow = window(620, 14, 0, 0x78, 0, VsWindowValue, 50, 16, VS_WINDOW_LENGTH, nullptr);
TextElement CourseWindow =
    window(37, 15, 0, 0x2D, 0, CourseWindowValue, 30, 18, COURSE_WINDOW_LENGTH, CourseWindowList);
static IconElement HdgLight = icon(BITMAP_LIGHT, 390, 88, DRAW_LIGHT, 0x6A, HdgLightState, 3);
static IconElement AltLight = icon(BITMAP_LIGHT, 553, 86, DRAW_LIGHT, 0x6C, AltLightState, 3);
static IconElement SpdLight = icon(BITMAP_LIGHT, 301, 87, DRAW_LIGHT, 0x73, OnOffLightState, 3);
static IconElement MchLight = icon(BITMAP_LIGHT, 336, 87, DRAW_LIGHT, 0x75, OnOffLightState, 3);
static IconElement ApprLight = icon(BITMAP_LIGHT, 621, 86, DRAW_LIGHT, 0x6F, ApprLightState, 3);
static IconElement NavLight = icon(BITMAP_LIGHT, 21, 85, DRAW_LIGHT, 0x69, LateralModeLightState, 3);
static IconElement BcLight = icon(BITMAP_LIGHT, 56, 85, DRAW_LIGHT, 0x71, LateralModeLightState, 3);
static IconElement YawDamperLegend = icon(BITMAP_YAW_DAMPER, 495, 12, DRAW_LIGHT, 0x72, OnOffLightState, 2);
static IconElement LvlLight = icon(BITMAP_LIGHT, 495, 56, DRAW_LIGHT, 0x68, LvlLightState, 3);
static IconElement LocLight = icon(BITMAP_LIGHT, 657, 86, DRAW_LIGHT, 0x70, LateralModeLightState, 3);
static IconElement ModeKnob = icon(BITMAP_KNOB, 115, 36, DRAW_SELECTOR, 0, ModeKnobState, 6);
static IconElement RteLight = icon(BITMAP_LIGHT, 104, 11, DRAW_LIGHT, 0, RteLightState, 2);
static IconElement WptLight = icon(BITMAP_LIGHT, 135, 11, DRAW_LIGHT, 0, WptLightState, 2);
static IconElement VordLight = icon(BITMAP_LIGHT, 166, 11, DRAW_LIGHT, 0, VordLightState, 2);
static IconElement NdbLight = icon(BITMAP_LIGHT, 196, 11, DRAW_LIGHT, 0, NdbLightState, 2);
static IconElement ArptLight = icon(BITMAP_LIGHT, 226, 11, DRAW_LIGHT, 0, ArptLightState, 2);
static IconElement RangeKnob = icon(BITMAP_KNOB, 202, 36, DRAW_SELECTOR, 0, RangeKnobState, 6);
static IconElement LeftLeverIcon = icon(BITMAP_LEVER, 120, 84, DRAW_SELECTOR, 0, LeftLeverState, 2);
static IconElement RightLeverIcon = icon(BITMAP_LEVER, 207, 84, DRAW_SELECTOR, 0, RightLeverState, 2);

static GaugeElementHead *PanelChildren[] = {
    &LegendOverlay.head, &ApLight.head,   &AthrLight.head,      &HdgWindow.head,       &AltWindow.head,
    &SpdWindow.head,     &VsWindow.head,  &CourseWindow.head,   &HdgLight.head,        &AltLight.head,
    &SpdLight.head,      &MchLight.head,  &ApprLight.head,      &NavLight.head,        &BcLight.head,
    &YawDamperLegend.head, &LvlLight.head, &LocLight.head,      &ModeKnob.head,        &RteLight.head,
    &WptLight.head,      &VordLight.head, &NdbLight.head,       &ArptLight.head,       &RangeKnob.head,
    &LeftLeverIcon.head, &RightLeverIcon.head, nullptr};

// The root: the face, with every other element as its child.
static StaticImageElement Face = image(BITMAP_FACE, nullptr, DRAW_ROOT, PanelChildren);

GaugeElementHead *GaugeRootElement = &Face.head;

// Mouse table rows: kind, x, y, width, height, cursor, help id, flags, event,
// handler, 0. Cursors: 1 where a click increases a value, 2 where it
// decreases one, 5 on push buttons. A row with an event and no handler has
// the host send the event itself. The groups over the five windows have no
// areas: they only give the host a help id for the window beneath.
#define UP 1
#define DOWN 2
#define PUSH_CURSOR 5
#define PUSH MOUSE_PUSH
#define TURN MOUSE_TURN
#define GROUP MOUSE_GROUP_START
#define AREA MOUSE_AREA
#define GROUP_END {MOUSE_GROUP_END, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0}

MouseArea GaugeMouseTable[] = {
    {GROUP, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0}, // the whole gauge
    {GROUP, 386, 5, 47, 28, -1, 0xA42F, 0, 0, nullptr, 0}, // HDG window
    GROUP_END,
    {AREA, 402, 42, 18, 29, UP, 0, TURN, 0x10157, nullptr, 0},   // heading knob
    {AREA, 384, 42, 18, 29, DOWN, 0, TURN, 0x10158, nullptr, 0},
    {GROUP, 534, 5, 65, 28, -1, 0xA430, 0, 0, nullptr, 0}, // ALT window
    GROUP_END,
    {AREA, 565, 42, 18, 29, UP, 0, TURN, 0x10164, nullptr, 0},   // altitude knob
    {AREA, 547, 42, 18, 29, DOWN, 0, TURN, 0x10165, nullptr, 0},
    {GROUP, 30, 10, 49, 28, -1, 0xA42E, 0, 0, nullptr, 0}, // course window
    GROUP_END,
    {AREA, 49, 47, 18, 29, UP, 0, TURN, 0x1007F, nullptr, 0},    // course knob
    {AREA, 31, 47, 18, 29, DOWN, 0, TURN, 0x1007E, nullptr, 0},
    {GROUP, 315, 5, 48, 28, -1, 0xA437, 0, 0, nullptr, 0}, // SPD window
    GROUP_END,
    {AREA, 330, 42, 18, 29, UP, 0, TURN, 0, SpeedUp, 0},         // speed knob
    {AREA, 312, 42, 18, 29, DOWN, 0, TURN, 0, SpeedDown, 0},
    {AREA, 279, 37, 16, 16, PUSH_CURSOR, 0, PUSH, 0, SpdMachToggle, 0},
    {GROUP, 620, 5, 59, 28, -1, 0xA441, 0, 0, nullptr, 0}, // V/S window
    GROUP_END,
    {AREA, 633, 22, 34, 20, UP, 0, TURN, 0x10166, nullptr, 0},   // V/S knob
    {AREA, 633, 44, 34, 15, PUSH_CURSOR, 0, PUSH, 0, LevelOff, 0},
    {AREA, 633, 62, 34, 20, DOWN, 0, TURN, 0x10167, nullptr, 0},
    {AREA, 453, 55, 29, 21, PUSH_CURSOR, 0, PUSH, 0, ApButton, 0},
    {AREA, 388, 88, 29, 17, PUSH_CURSOR, 0, PUSH, 0, HdgButton, 0},
    {AREA, 550, 86, 29, 17, PUSH_CURSOR, 0, PUSH, 0, AltButton, 0},
    {AREA, 299, 87, 29, 17, PUSH_CURSOR, 0, PUSH, 0, SpdButton, 0},
    {AREA, 333, 87, 29, 17, PUSH_CURSOR, 0, PUSH, 0, MchButton, 0},
    {AREA, 19, 85, 29, 17, PUSH_CURSOR, 0, PUSH, 0, NavButton, 0},
    {AREA, 53, 85, 29, 17, PUSH_CURSOR, 0, PUSH, 0, BcButton, 0},
    {AREA, 473, 82, 29, 21, PUSH_CURSOR, 0, PUSH, 0, AthrButton, 0},
    {AREA, 479, 36, 16, 16, PUSH_CURSOR, 0, PUSH, 0, YdButton, 0},
    {AREA, 492, 55, 29, 21, PUSH_CURSOR, 0, PUSH, 0, LvlButton, 0},
    {AREA, 618, 86, 29, 17, PUSH_CURSOR, 0, PUSH, 0, ApprButton, 0},
    {AREA, 655, 86, 29, 17, PUSH_CURSOR, 0, PUSH, 0, LocButton, 0},
    {AREA, 97, 49, 21, 16, PUSH_CURSOR, 0, PUSH, 0, ModeRoseMap, 0},  // mode selector
    {AREA, 100, 35, 23, 13, PUSH_CURSOR, 0, PUSH, 0, ModeRoseVor, 0},
    {AREA, 124, 29, 22, 15, PUSH_CURSOR, 0, PUSH, 0, ModeArcMap, 0},
    {AREA, 147, 35, 25, 15, PUSH_CURSOR, 0, PUSH, 0, ModeArcVor, 0},
    {AREA, 151, 51, 27, 14, PUSH_CURSOR, 0, PUSH, 0, ModePlan, 0},
    {AREA, 102, 11, 27, 16, PUSH_CURSOR, 0, PUSH, 0, RteButton, 0},   // overlay buttons
    {AREA, 133, 11, 27, 16, PUSH_CURSOR, 0, PUSH, 0, WptButton, 0},
    {AREA, 163, 11, 27, 16, PUSH_CURSOR, 0, PUSH, 0, VordButton, 0},
    {AREA, 194, 11, 27, 16, PUSH_CURSOR, 0, PUSH, 0, NdbButton, 0},
    {AREA, 224, 11, 27, 16, PUSH_CURSOR, 0, PUSH, 0, ArptButton, 0},
    {AREA, 222, 42, 33, 29, UP, 0, PUSH, 0, RangeUp, 0},              // range selector
    {AREA, 189, 42, 18, 29, DOWN, 0, PUSH, 0, RangeDown, 0},
    {AREA, 102, 80, 68, 28, PUSH_CURSOR, 0, PUSH, 0, LeftLever, 0},   // ADF/VOR levers
    {AREA, 189, 80, 68, 28, PUSH_CURSOR, 0, PUSH, 0, RightLever, 0},
    GROUP_END,
    {MOUSE_END, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0},
};
static_assert(sizeof GaugeMouseTable / sizeof GaugeMouseTable[0] == 51, "rows 0 to 50");
