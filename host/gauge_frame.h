// The module frame shared by both gauges: the exported Linkage and
// ImportTable, the load entry point that records ModuleHandle, the gauge
// header, and the seven gauge routines with their host calls in the host's
// order. Each gauge supplies its name, its element tree, its mouse table and
// the work it adds at the frame's hook points (declared below, defined once
// per gauge).
#pragma once

#include "host/gauge_abi.h"

// The library's module handle, as the load entry point last received it.
extern HostHandle ModuleHandle;

// ---- Supplied by each gauge --------------------------------------------
extern const char GaugeName[];
extern GaugeElementHead *GaugeRootElement;
extern MouseArea GaugeMouseTable[];

// Work each gauge adds to the frame. NavComputer works before the host call in
// update and kill, GuidancePanel after it; a gauge leaves the others empty.
void GaugeInstallWork(void);         // after the install host calls
void GaugeInitializeWork(void);      // before InitializeElements
void GaugeUpdateBeforeHost(void);    // before UpdateElements
void GaugeUpdateAfterHost(void);     // after UpdateElements
void GaugeKillBeforeHost(void);      // before UnregisterMouseAreas
void GaugeKillAfterHost(void);       // after KillElements

// The module's one gauge header; every element of the tree points to it.
extern GaugeHeader GaugeHeaderRecord;

// The module's one (1, 3) list that listed elements point to.
extern const PairEntry ElementPairList[];

// Exported names, looked up by the host.
#if defined(_WIN32)
#define GAUGE_EXPORT_DATA __declspec(dllexport)
#else
#define GAUGE_EXPORT_DATA __attribute__((visibility("default")))
#endif
#define GAUGE_EXPORT extern "C" GAUGE_EXPORT_DATA

extern "C" GAUGE_EXPORT_DATA ModuleImportTable ImportTable;

// The host's service table, stored in ImportTable by the host before it calls
// any gauge routine. Every host call of the module goes through it; inline,
// since every frame makes a few dozen of them.
inline HostServices *Host(void) { return ImportTable.entries[0].services; }
