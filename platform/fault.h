// Fault injection for tests. In a build configured with GAUGES_FAULTS=ON
// every platform function starts with one PLATFORM_FAILS(SITE) check, which
// makes the function fail as the system would (false, -1, 0 names, a sleep
// that returns at once) at the N-th use of that site, once. The setting is
// read from the environment at a module's first platform call:
//
//   GAUGE_FAULT=MODULE:SITE:N     MODULE is the library or program's file
//                                 name without its ending (NavComputer,
//                                 GuidancePanel, simhost) or * for any
//   GAUGE_FAULT_COUNTS=FILE       at unload, each module appends one line
//                                 "MODULE SITE USES" per site it used
//
// The failure happens once per process. The uses are counted per module
// across unloads and reloads: simhost exports its own copy of the switch in
// that build, and the gauges' calls bind to it, so a re-installed gauge
// goes on counting where the last one stopped. In every other build the
// check is the constant false and costs nothing.
#pragma once

enum PlatformFaultSite {
    PLATFORM_FAULT_MAP_FILE,     // open and map a file
    PLATFORM_FAULT_OPEN_BLOCK,   // create or open a named block
    PLATFORM_FAULT_ATTACH_BLOCK, // open an existing named block
    PLATFORM_FAULT_LIST_FILES,   // list a folder
    PLATFORM_FAULT_READ_TEXT,    // read a small text file
    PLATFORM_FAULT_REPLACE_TEXT, // replace a small text file
    PLATFORM_FAULT_START_THREAD, // start a thread
    PLATFORM_FAULT_SLEEP,        // sleep
    PLATFORM_FAULT_WAIT,         // wait on an event or a deadline
    PLATFORM_FAULT_CREATE_EVENT, // make an event
    PLATFORM_FAULT_CREATE_BLOCK, // create a fresh named block
    PLATFORM_FAULT_SITES
};

#if defined(GAUGES_FAULTS)
// True when this use of `site` is the one the setting makes fail.
__attribute__((visibility("default"), noinline)) bool PlatformFaultNow(int site);
#define PLATFORM_FAILS(site) PlatformFaultNow(PLATFORM_FAULT_##site)
#else
#define PLATFORM_FAILS(site) false
#endif
