// The AIRCRAFT PERFORMANCE page's list entries. Pure formatting; no state.
#include "fmc/performance_text.h"
#include "host/bounded_text.h"

#define AIRCRAFT_LABEL "SPEC: "

void FormatPerformanceEntries(const AircraftPerformanceRecord *p, char (*entries)[DATA_ENTRY_SIZE])
{
    size_t prefix = TextCopy(entries[0], DATA_ENTRY_SIZE, AIRCRAFT_LABEL);
    // The aircraft text is read no further than its own field, terminated
    // or not.
    TextCopyN(entries[0] + prefix, DATA_ENTRY_SIZE - prefix, p->aircraft, AIRCRAFT_TEXT_SIZE);
    TextFormat(entries[1], DATA_ENTRY_SIZE, "%03d                 KNOTS", (int)p->cruiseSpeed);
    TextFormat(entries[2], DATA_ENTRY_SIZE, "%05d                FEET", (int)p->cruiseAltitude);
    TextFormat(entries[3], DATA_ENTRY_SIZE, "%04d      FT/MIN     %04d", (int)p->climbRate,
               (int)p->descentRate);
    TextFormat(entries[4], DATA_ENTRY_SIZE, "%03d       KNOTS       %03d", (int)p->climbSpeed,
               (int)p->descentSpeed);
}
