// A plan file as the FMC reads it, through the gauge's own plan readers:
// the bytes put in a block the way the loader puts them (bare LF line ends
// given their CR, the last byte zeroed),
// the header keys, both sections, and each record where the loader finds it
// (every 105 bytes from two bytes past "[WAYPOINTS]"), as the 103 columns
// the pages read. Also how a record's offset maps back to a line and column
// of the file.
#pragma once

#include <string>
#include <vector>

#include "planfile/plan_format.h"

namespace fmcplan {

struct RecordView {
    uint32_t offset;   // of the record's first byte in the block
    char text[WAYPOINT_RECORD_LENGTH + 1]; // the columns the FMC reads, zero-terminated
    uint32_t available; // bytes of the file in this record (103 unless cut short)
};

struct PlanView {
    std::string block; // the text as the loader puts it in the block
    AircraftPerformanceRecord header;
    AirportSection departure, arrival;
    bool hasWaypoints; // "[WAYPOINTS]" is in the text
    uint32_t strides;  // records the file holds by the loader's strides
    std::vector<RecordView> records; // at most the 255 the FMC keeps
};

// Reads `bytes` as the loader does. An empty text gives no header and no records.
PlanView ReadPlanView(const std::string &bytes);

// Trimmed text of `width` columns at `column` of a record.
std::string RecordField(const RecordView &r, int column, int width);

// Line and column (1-based) of byte offsets in a file.
class LineIndex {
public:
    explicit LineIndex(const std::string &bytes);
    void Locate(size_t offset, int *line, int *column) const;

private:
    std::vector<size_t> starts_; // offset of each line's first byte
};

} // namespace fmcplan
