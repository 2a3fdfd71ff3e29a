// The pilot's use of the navigation display in `simhost fly`: the panel's
// mode and range controls clicked at the middle of their mouse areas (the
// panel's mouse table is its contract), the display's pictures taken after
// the frames that carry a change through the settings block to the
// display. Each change is logged at its simulated time with the block's
// texts as they stand after it.
#include "flight/fly_display.h"

#include <cstdio>

#include "flight/fly_gauges.h"
#include "platform/platform.h"
#include "simhost/gauge.h"
#include "simhost/gauge_picture.h"
#include "ndsettings/nd_slots.h"

namespace {

struct Box {
    int x, y, w, h;
};

// The panel's display controls (its mouse table), and for the three mode
// positions the slots' values they give (NDMode, MapMode; -1: any).
constexpr Box RangeUp{222, 42, 33, 29}, RangeDown{189, 42, 18, 29};
struct Mode {
    Box box;
    const char *name;
    int ndMode, mapMode;
};
constexpr Mode RoseMap{{97, 49, 21, 16}, "ROSE MAP", 0, 1}, ArcMap{{124, 29, 22, 15}, "ARC MAP", 1, 1},
    Plan{{151, 51, 27, 14}, "PLAN", -1, 2};

struct Slots {
    int ndMode = -1, mapMode = -1;
    uint32_t range = 0;
};

// Frames after a click: the panel writes the block, the display reads it
// and draws.
constexpr int FramesAfterClick = 2;

void press(FlyDisplay &d, const Box &b, const std::function<void()> &frame)
{
    d.panel->Click(b.x + b.w / 2, b.y + b.h / 2);
    for (int i = 0; i < FramesAfterClick; ++i)
        frame();
}

// The settings block's four slots, zeros shown as blanks, and the values
// read back; empty when it cannot be opened.
std::string block_texts(Slots *values)
{
    PlatformSharedBlock block;
    if (!PlatformAttachSharedBlock(ND_BLOCK_NAME, &block))
        return std::string();
    std::string text;
    char slots[ND_SLOT_SIZE * ND_SLOT_COUNT] = {};
    for (uint32_t i = 0; i < sizeof slots && i < block.size; ++i)
        slots[i] = (char)block.bytes[i];
    PlatformCloseSharedBlock(&block);
    for (uint32_t s = 0; s < ND_SLOT_COUNT; ++s) {
        const char *slot = slots + s * ND_SLOT_SIZE;
        if (!text.empty())
            text += ' ';
        for (uint32_t i = 0; i < ND_SLOT_SIZE && slot[i] != '\0'; ++i)
            text += slot[i] >= 0x20 && slot[i] < 0x7F ? slot[i] : '?';
    }
    if (values != nullptr) {
        values->ndMode = NdSlotDecimal(slots + ND_SLOT_MODE * ND_SLOT_SIZE, ND_MODE_VALUE_AT);
        values->mapMode = NdSlotDecimal(slots + ND_SLOT_MAP * ND_SLOT_SIZE, ND_MAP_VALUE_AT);
        values->range = (uint32_t)NdSlotDecimal(slots + ND_SLOT_RANGE * ND_SLOT_SIZE, ND_RANGE_VALUE_AT);
    }
    return text;
}

void log_setting(double time, const std::string &what, FlightRecord *record)
{
    record->settings.push_back({time, what + " (NDPassData: " + block_texts(nullptr) + ")"});
}

// The mode control unless the display is in that mode already, then the
// range selector turned until it shows `range` (each turn one step; a few
// more than the six steps at most).
void select(FlyDisplay &d, const Mode &mode, uint32_t range, double time, const std::function<void()> &frame,
            FlightRecord *record)
{
    Slots now;
    block_texts(&now);
    if (now.mapMode != mode.mapMode || (mode.ndMode >= 0 && now.ndMode != mode.ndMode)) {
        press(d, mode.box, frame);
        log_setting(time, std::string("ND mode ") + mode.name, record);
    }
    for (int turn = 0; turn < 8; ++turn) {
        block_texts(&now);
        if (now.range == range || now.range == 0)
            break;
        press(d, now.range > range ? RangeDown : RangeUp, frame);
        log_setting(time, std::string("ND range ") + (now.range > range ? "down" : "up"), record);
    }
}

void picture(FlyDisplay &d, const char *file)
{
    Canvas canvas;
    std::string ignored; // the picture is then empty, and its file is not written
    RenderGauge(*d.display, 1, &canvas, &ignored);
    d.pictures.emplace_back(file, canvas);
}

} // namespace

bool LoadFlyDisplay(FlyDisplay *d, Gauge *panel, const std::string &path)
{
    d->panel = panel;
    if (path.empty()) {
        std::fprintf(stderr, "simhost fly: no NavDisplay library found; flying without the display\n");
        return true;
    }
    std::string why;
    d->display = LoadHostGauge(path, "NavDisplay", &why);
    if (d->display == nullptr)
        std::fprintf(stderr, "simhost fly: %s\n", why.c_str());
    return d->display != nullptr;
}

void SetDisplayForDeparture(FlyDisplay &d, const std::function<void()> &frame, FlightRecord *record)
{
    if (d.display != nullptr)
        select(d, ArcMap, 40, 0.0, frame, record);
}

void TakeCruiseDisplayPictures(FlyDisplay &d, double time, const std::function<void()> &frame,
                               FlightRecord *record)
{
    if (d.display == nullptr)
        return;
    select(d, ArcMap, 40, time, frame, record);
    picture(d, "nd-arc-40.png");
    select(d, RoseMap, 80, time, frame, record);
    picture(d, "nd-rose-80.png");
    select(d, Plan, 80, time, frame, record);
    picture(d, "nd-plan.png");
    select(d, ArcMap, 40, time, frame, record);
}

void TakeEndDisplayPicture(FlyDisplay &d)
{
    if (d.display != nullptr)
        picture(d, "nd-end.png");
}
