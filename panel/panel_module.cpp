// GuidancePanel's element tree, mouse table and frame work. (Minimal: the
// face and its legend overlay, and an empty mouse table.)
#include "host/gauge_frame.h"

const char GaugeName[] = "ORLAN-AIRBUS-MCP-v4s";

static StaticImageElement LegendOverlay = {
    {ELEMENT_STATIC_IMAGE, 5376, 0, 0, {0, 0, 0, 0}, nullptr, 0, nullptr, ElementPairList, 5, 0, 0},
    nullptr,
    {0, 0, 0, 0}};

static GaugeElementHead *PanelChildren[] = {&LegendOverlay.head, nullptr};

static StaticImageElement Face = {
    {ELEMENT_STATIC_IMAGE, 4096, 0, 0, {0, 0, 0, 0}, nullptr, 0, PanelChildren, nullptr, 1, 0, 0},
    nullptr,
    {0, 0, 0, 0}};

GaugeElementHead *GaugeRootElement = &Face.head;

MouseArea GaugeMouseTable[] = {
    {MOUSE_GROUP_START, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0},
    {MOUSE_GROUP_END, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0},
    {MOUSE_END, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0},
};

void GaugeInstallWork(void) {}
void GaugeInitializeWork(void) {}
void GaugeUpdateBeforeHost(void) {}
void GaugeUpdateAfterHost(void) {}
void GaugeKillBeforeHost(void) {}
void GaugeKillAfterHost(void) {}
