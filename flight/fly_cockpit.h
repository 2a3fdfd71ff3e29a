// The FMC as `simhost fly` works it: its keys pressed by clicks at the
// middle of their mouse areas, its screen read as last rendered, and the
// selection of a plan on LOAD A FLIGHT PLAN by the plan's row. Pure
// functions over a loaded gauge, no state.
#pragma once

#include <functional>
#include <string>

class Gauge;

enum class FmcKey { L1, L2, L3, L4, L5, L6, Menu, Route, Legs, PrevPage, NextPage, Prog, Exec };

// Clicks the key's area.
void PressFmcKey(Gauge &fmc, FmcKey key);

// Text line `i` of a gauge as last rendered, trailing blanks cut; empty for
// a line it does not have.
std::string ScreenLine(const Gauge &gauge, size_t i);

// The FMC's bottom line (EXEC, dashes, or a fault report), blanks cut.
std::string FmcBottomLine(const Gauge &fmc);
// The bottom line shows EXEC engaged; shows EXEC off (dashes only).
bool FmcExecShown(const Gauge &fmc);
bool FmcExecOffShown(const Gauge &fmc);

// The ident of the TO waypoint on the PROGRESS page, or empty when the page
// does not show one.
std::string ProgressToIdent(const Gauge &fmc);

// MENU, LOAD A FLIGHT PLAN, then the line key of the plan named `name`
// (paging with NEXT PAGE as needed), running `frame` after each click so
// the screen follows. True once the ROUTE page shows; false, with the
// reason in `error`, when the plan is not listed or does not load.
bool SelectFmcPlan(Gauge &fmc, const std::string &name, const std::function<void()> &frame,
                   std::string *error);
