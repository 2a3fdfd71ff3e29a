// The FMC's page openers and key handlers, named as the keys that run them.
// Key handlers have the host's area-handler form: they take a point and the
// mouse flags, ignore both, and return 0.
#pragma once

#include <cstdint>

#include "host/gauge_abi.h"

// MENU page and keys.
void OpenMenuPage(void);                       // the MENU opener, no click
int GAUGE_CALL MenuKey(void *point, uint32_t flags);
int GAUGE_CALL LineKey1(void *point, uint32_t flags);
int GAUGE_CALL LineKey2(void *point, uint32_t flags);
int GAUGE_CALL LineKey3(void *point, uint32_t flags);
int GAUGE_CALL LineKey4(void *point, uint32_t flags);
int GAUGE_CALL LineKey5(void *point, uint32_t flags);
int GAUGE_CALL LineKey6(void *point, uint32_t flags);
int GAUGE_CALL ClickOnlyKey(void *point, uint32_t flags);
int GAUGE_CALL PreviousWaypointKey(void *point, uint32_t flags);
int GAUGE_CALL NextWaypointKey(void *point, uint32_t flags);
int GAUGE_CALL PreviousPageKey(void *point, uint32_t flags);
int GAUGE_CALL NextPageKey(void *point, uint32_t flags);

// Pages reached from MENU.
void OpenPerformancePage(void);
void OpenPositionPage(void);
void FormatPositionLines(void);  // each paging while POSITION REF is shown
double GAUGE_CALL LineValue(double ignored);
double GAUGE_CALL PositionLineValue(double ignored);
void OpenPlanSelection(void);

// Plan pages.
int GAUGE_CALL ShowRoutePage(void *point, uint32_t flags);
int GAUGE_CALL ShowLegsPage(void *point, uint32_t flags);
void ToggleWaypointDetails(int32_t n);

// Guidance pages and keys.
int GAUGE_CALL ShowProgressPage(void *point, uint32_t flags);
int GAUGE_CALL EngageExec(void *point, uint32_t flags);

#define FMC_CLICK_SOUND 2001
