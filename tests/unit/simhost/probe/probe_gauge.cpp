// The probe: a gauge built on the shared module frame whose only purpose is
// to show, through simhost, what the host does with a gauge. Its text lines
// report what the host did (install text written right after
// InstallElements, value routine calls, source values), its icons take
// their state from a variable and from its own state, and its mouse table
// has one row of each shape the gauges use (handler, event only, a group
// with a rectangle, a knob turn area), plus rows that send an event from a
// second thread and that call a host position nobody serves.
// State: the update and click counters below.
#include "host/bounded_text.h"
#include "host/gauge_frame.h"
#include "platform/platform.h"

#ifndef PROBE_NAME
#define PROBE_NAME "SIMHOST-PROBE"
#endif

const char GaugeName[] = PROBE_NAME;

static int ProbeUpdates = 0; // calls of the update line's value routine
static int ProbeClicks = 0;  // clicks on the counting key

static double GAUGE_CALL ConstantValue(double) { return 1.0; }
static double GAUGE_CALL CountUpdates(double);
static double GAUGE_CALL ShowValue(double value);
static double GAUGE_CALL ClickValue(double) { return ProbeClicks; }
static double GAUGE_CALL IconFromSource(HostVariable *source) { return source->value; }
static double GAUGE_CALL IconFromClicks(HostVariable *) { return ProbeClicks % 2; }

#define HEAD(kind, id, x, y, flags) {kind, id, x, y, {0, 0, 0, 0}, nullptr, 0, nullptr, ElementPairList, flags, 0, 0}
#define NO_SOURCE {0, {0, 0}, 0.0, 0.0}
#define SOURCE(token) {token, {0, 0}, 0.0, 0.0}
#define TEXT(x, y, w, h, s0, s1, routine, flags, length)                                            \
    {HEAD(ELEMENT_TEXT, TEXT_ELEMENT_RESOURCE, x, y, 6), {s0, s1, NO_SOURCE}, {0}, routine, nullptr, 0, \
     w, h, 0, 0, 0x00FFFFFF, 0x00402000, 0x0000FFFF, {0}, "Courier New", 400, 1, flags, length, 0, 0,   \
     nullptr, {0, 0}}

static TextElement InstallLine = TEXT(10, 10, 120, 14, NO_SOURCE, NO_SOURCE, ConstantValue, 0x25, 12);
static TextElement UpdateLine = TEXT(10, 30, 120, 14, NO_SOURCE, NO_SOURCE, CountUpdates, 0, 12);
static TextElement ValueLine = TEXT(10, 50, 120, 14, SOURCE(0x10), SOURCE(0x11), ShowValue, 0, 16);
static TextElement ClickLine = TEXT(10, 70, 120, 14, NO_SOURCE, NO_SOURCE, ClickValue, 0, 12);

static IconElement VariableIcon = {HEAD(ELEMENT_ICON, 200, 200, 10, 7), SOURCE(0x20), IconFromSource,
                                   {0}, 3, {0}};
static IconElement ClickIcon = {HEAD(ELEMENT_ICON, 210, 200, 30, 7), NO_SOURCE, IconFromClicks, {0}, 2, {0}};

static StaticImageElement Overlay = {HEAD(ELEMENT_STATIC_IMAGE, 101, 180, 10, 5), nullptr, {0}};

static GaugeElementHead *ProbeChildren[] = {&Overlay.head,    &InstallLine.head, &UpdateLine.head,
                                            &ValueLine.head,  &ClickLine.head,   &VariableIcon.head,
                                            &ClickIcon.head,  nullptr};

static StaticImageElement Background = {
    {ELEMENT_STATIC_IMAGE, 100, 0, 0, {0, 0, 0, 0}, nullptr, 0, ProbeChildren, nullptr, 1, 0, 0}, nullptr, {0}};

GaugeElementHead *GaugeRootElement = &Background.head;

static double GAUGE_CALL CountUpdates(double)
{
    ++ProbeUpdates;
    TextFormat(UpdateLine.text, UpdateLine.textLength + 1, "UPDATES %d", ProbeUpdates);
    return ProbeUpdates;
}

static double GAUGE_CALL ShowValue(double value)
{
    TextFormat(ValueLine.text, ValueLine.textLength + 1, "V %g W %g", value, ValueLine.sources[1].value);
    return value + ValueLine.sources[1].value;
}

static int GAUGE_CALL CountClick(void *, uint32_t)
{
    ++ProbeClicks;
    TextFormat(ClickLine.text, ClickLine.textLength + 1, "CLICKS %d", ProbeClicks);
    Host()->SendKeyEvent(0x10001, (uint32_t)ProbeClicks);
    return 0;
}

static int GAUGE_CALL EchoFlags(void *, uint32_t flags)
{
    Host()->SendKeyEvent(0x10003, flags);
    return 0;
}

static PlatformThread Sender;

static int SendFromThread(void *)
{
    Host()->SendKeyEvent(0x10004, 7);
    return 0;
}

static int GAUGE_CALL EventFromThread(void *, uint32_t)
{
    PlatformStartThread(&Sender, SendFromThread, nullptr);
    PlatformJoinThread(&Sender);
    return 0;
}

static int GAUGE_CALL CallUnserved(void *, uint32_t)
{
    void **positions = (void **)Host();
    ((void(GAUGE_CALL *)(void))positions[30])();
    return 0;
}

#define ROW(kind, x, y, w, h, cursor, help, flags, event, handler) {kind, x, y, w, h, cursor, help, flags, event, handler, 0}
MouseArea GaugeMouseTable[] = {
    ROW(MOUSE_GROUP_START, 0, 0, 0, 0, -1, 0, 0, 0, nullptr),
    ROW(MOUSE_AREA, 0, 100, 50, 50, 5, 0, MOUSE_PUSH, 0, CountClick),        // row 1
    ROW(MOUSE_AREA, 50, 100, 50, 50, 5, 0, MOUSE_PUSH, 0x10002, nullptr),    // row 2: event only
    ROW(MOUSE_GROUP_START, 100, 100, 50, 50, -1, 7, 0, 0, nullptr),          // row 3: help group
    ROW(MOUSE_GROUP_END, 0, 0, 0, 0, -1, 0, 0, 0, nullptr),
    ROW(MOUSE_AREA, 100, 100, 50, 50, 1, 0, MOUSE_TURN, 0, EchoFlags),       // row 5: knob
    ROW(MOUSE_AREA, 150, 100, 50, 50, 5, 0, MOUSE_PUSH, 0, EventFromThread), // row 6
    ROW(MOUSE_AREA, 200, 100, 50, 50, 5, 0, MOUSE_PUSH, 0, CallUnserved),    // row 7
    ROW(MOUSE_AREA, 0, 100, 250, 100, 5, 0, MOUSE_PUSH, 0x10005, nullptr),   // row 8: under the rest
    ROW(MOUSE_GROUP_END, 0, 0, 0, 0, -1, 0, 0, 0, nullptr),
    ROW(MOUSE_END, 0, 0, 0, 0, 0, 0, 0, 0, nullptr),
};

// Screen text written right after InstallElements, before any frame.
void GaugeInstallWork(void)
{
    TextCopy(InstallLine.text, InstallLine.textLength + 1, "HDG 090\xb0");
    InstallLine.highlightStart = 0;
    InstallLine.highlightEnd = 3;
}
void GaugeInitializeWork(void) {}
void GaugeUpdateBeforeHost(void) {}
void GaugeUpdateAfterHost(void) {}
void GaugeKillBeforeHost(void) {}
void GaugeKillAfterHost(void) {}

// The handle that the load entry point last recorded, for the tests.
GAUGE_EXPORT HostHandle ProbeModuleHandle(void) { return ModuleHandle; }
