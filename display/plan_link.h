// The FMC's plan as the display holds it: found by the name of the FMC's
// live "fltplanMap%d" block, copied out of the block, checked, and read into
// a table of waypoints by the plan readers the FMC uses.
#pragma once

#include <cstdint>

#define ND_MAX_WAYPOINTS 255
#define ND_IDENT_SIZE 6

enum NdWaypointKind { WPT_KIND_OTHER, WPT_KIND_FIX, WPT_KIND_VOR, WPT_KIND_NDB, WPT_KIND_APT,
                      WPT_KIND_TOC, WPT_KIND_TOD };

struct NdWaypoint {
    char ident[ND_IDENT_SIZE]; // the ident, or the kind for a point without one
    int32_t kind;              // NdWaypointKind
    double latitude, longitude; // degrees
};

struct NdPlanRecord {
    bool held;  // a block is held and its last copy passed the checks
    int32_t count; // waypoints in the table
    NdWaypoint waypoints[ND_MAX_WAYPOINTS];
    uint32_t generation; // changes with every new plan taken
};

extern NdPlanRecord NdPlan;

// Looks for the FMC's block, follows a reload and takes a changed block
// again; at most twice a second of `now` (seconds), and at once when `now`
// went back. True when NdPlan changed.
bool NdPlanLinkPoll(double now);
// Forgets the followed name (kill); the plan is gone.
void NdPlanLinkClose(void);
// Reads a plan text of `size` bytes (as a block holds it: a zero in place
// of each record's CR and of the last byte; a page-rounded block may end in
// more zeros) into `out`. False when it is no finished plan: no
// "[WAYPOINTS]", or a record whose CR is not zero. A last record cut short
// is kept when its position columns are whole. Pure.
bool NdReadPlanText(const unsigned char *text, uint32_t size, NdPlanRecord *out);
