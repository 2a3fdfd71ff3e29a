// The AIRCRAFT PERFORMANCE page's list entries, formatted from a plan's
// performance values alone.
#pragma once

#include "fmc/flightplan.h"
#include "fmc/screen.h"

// Writes DataList-sized entries 0 to 4: "SPEC: " and the aircraft, then the
// cruise speed, cruise altitude, climb and descent rates, climb and descent
// speeds. Values of the usual widths make 25-character lines; longer text
// (a long aircraft name, a value wider than its field) is cut at the entry.
void FormatPerformanceEntries(const AircraftPerformanceRecord *performance,
                              char (*entries)[DATA_ENTRY_SIZE]);
