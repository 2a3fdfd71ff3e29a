// NavComputer's element tree, mouse table and frame work. (Minimal: the
// bezel and its legend overlay, and an empty mouse table.)
#include "host/gauge_frame.h"

const char GaugeName[] = "ORLAN-Airbus-FMC-v3s";

static StaticImageElement LegendOverlay = {
    {ELEMENT_STATIC_IMAGE, 1500, 0, 0, {0, 0, 0, 0}, nullptr, 0, nullptr, ElementPairList, 5, 0, 0},
    nullptr,
    {0, 0, 0, 0}};

static GaugeElementHead *FmcChildren[] = {&LegendOverlay.head, nullptr};

static StaticImageElement Bezel = {
    {ELEMENT_STATIC_IMAGE, 1000, 0, 0, {0, 0, 0, 0}, nullptr, 0, FmcChildren, nullptr, 1, 0, 0},
    nullptr,
    {0, 0, 0, 0}};

GaugeElementHead *GaugeRootElement = &Bezel.head;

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
