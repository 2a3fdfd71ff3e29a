// The FMC's view of a plan file, read with the gauge's plan readers.
#include "fmcplan/plan_view.h"

#include <algorithm>
#include <cstring>

#include "fmc/flightplan.h"

namespace fmcplan {

PlanView ReadPlanView(const std::string &bytes)
{
    PlanView view{};
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF) {
        view.block.assign(1, '\0');
        memset(&view.header, 0, sizeof view.header);
        return view;
    }
    // The loader's block: lines ending in a bare LF get their CR, the last
    // byte is zeroed.
    const auto *file = (const unsigned char *)bytes.data();
    const auto fileSize = (uint32_t)bytes.size();
    uint64_t blockSize = PlanTextSize(file, fileSize);
    if (blockSize > 0x7FFFFFFF)
        blockSize = 0x7FFFFFFF;
    view.block.assign((size_t)blockSize, '\0');
    CopyPlanText(file, fileSize, (unsigned char *)view.block.data(), (uint32_t)blockSize);
    view.block.back() = '\0';
    const char *text = view.block.c_str();
    const auto size = (uint32_t)view.block.size();
    ReadHeaderKeys(text, &view.header);
    view.departure = ReadAirportSection(text, "[DEPARTURE]");
    view.arrival = ReadAirportSection(text, "[ARRIVAL]");
    view.hasWaypoints = FirstRecordOffset(text) >= 0;
    std::vector<uint32_t> offsets(WAYPOINT_RECORDS_HELD);
    view.strides = WaypointRecordOffsets(text, size, offsets.data(), WAYPOINT_RECORDS_HELD);
    uint32_t held = view.strides < WAYPOINT_RECORDS_HELD ? view.strides : WAYPOINT_RECORDS_HELD;
    for (uint32_t i = 0; i < held; ++i) {
        RecordView r{};
        r.offset = offsets[i];
        uint32_t left = size - r.offset;
        r.available = left < WAYPOINT_RECORD_LENGTH ? left : WAYPOINT_RECORD_LENGTH;
        memcpy(r.text, text + r.offset, r.available); // zeros beyond, as the loader pads
        view.records.push_back(r);
    }
    return view;
}

std::string RecordField(const RecordView &r, int column, int width)
{
    std::string s;
    for (int i = column; i < column + width && i < WAYPOINT_RECORD_LENGTH && r.text[i]; ++i)
        s += r.text[i];
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

LineIndex::LineIndex(const std::string &bytes)
{
    starts_.push_back(0);
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n')
            starts_.push_back(i + 1);
}

void LineIndex::Locate(size_t offset, int *line, int *column) const
{
    auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    size_t index = (size_t)(after - starts_.begin()) - 1;
    *line = (int)index + 1;
    *column = (int)(offset - starts_[index]) + 1;
}

} // namespace fmcplan
