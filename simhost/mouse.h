// A gauge's mouse table as the host keeps it: the table handed to
// InstallMouseAreas, whether it is registered (clicks reach its areas only
// between RegisterMouseAreas and UnregisterMouseAreas), and the hit test
// that finds the area under a click. State: one MouseState per gauge.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/gauge_abi.h"

// The most rows simhost reads from a table: one without an end row within
// this many rows is a gauge fault.
constexpr size_t MaxMouseRows = 4096;

// The number of rows up to and including the end row (kind 0), or 0 when
// there is no end row within `limit` rows.
size_t MouseTableRows(const MouseArea *table, size_t limit);

// The index of the first clickable row (kind 2) among `rows` rows whose
// rectangle holds the point (x, y), or -1. Other kinds, and groups with a
// rectangle, never take a click.
int HitTestMouseTable(const MouseArea *table, size_t rows, int32_t x, int32_t y);

struct MouseState {
    MouseArea *table = nullptr; // as handed to InstallMouseAreas
    size_t rows = 0;
    bool registered = false;
};
