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

// The panel's display controls (its mouse table).
constexpr Box RoseMap{97, 49, 21, 16}, ArcMap{124, 29, 22, 15}, Plan{151, 51, 27, 14},
    RangeUp{222, 42, 33, 29}, RangeDown{189, 42, 18, 29};

// Frames after a click: the panel writes the block, the display reads it
// and draws.
constexpr int FramesAfterClick = 2;

void press(FlyDisplay &d, Box b, const std::function<void()> &frame)
{
    d.panel->Click(b.x + b.w / 2, b.y + b.h / 2);
    for (int i = 0; i < FramesAfterClick; ++i)
        frame();
}

// The settings block's four slots, zeros shown as blanks; empty when it
// cannot be opened.
std::string block_texts(uint32_t *range)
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
    if (range != nullptr)
        *range = (uint32_t)NdSlotDecimal(slots + ND_SLOT_RANGE * ND_SLOT_SIZE, ND_RANGE_VALUE_AT);
    return text;
}

void log_setting(double time, const std::string &what, FlightRecord *record)
{
    record->settings.push_back({time, what + " (NDPassData: " + block_texts(nullptr) + ")"});
}

// The mode control, then the range selector turned until it shows `range`
// (each turn one step; a few more than the six steps at most).
void select(FlyDisplay &d, Box mode, const char *modeName, uint32_t range, double time,
            const std::function<void()> &frame, FlightRecord *record)
{
    press(d, mode, frame);
    log_setting(time, std::string("ND mode ") + modeName, record);
    for (int turn = 0; turn < 8; ++turn) {
        uint32_t shown = 0;
        block_texts(&shown);
        if (shown == range || shown == 0)
            break;
        press(d, shown > range ? RangeDown : RangeUp, frame);
        log_setting(time, std::string("ND range ") + (shown > range ? "down" : "up"), record);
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

bool LoadFlyDisplay(FlyDisplay *d, Gauge *panel, const std::string &gauges,
                    const std::filesystem::path &programDir)
{
    d->panel = panel;
    std::string path = FindGaugeLibrary("NavDisplay", "display", gauges, programDir);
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
        select(d, ArcMap, "ARC MAP", 40, 0.0, frame, record);
}

void TakeCruiseDisplayPictures(FlyDisplay &d, double time, const std::function<void()> &frame,
                               FlightRecord *record)
{
    if (d.display == nullptr)
        return;
    select(d, ArcMap, "ARC MAP", 40, time, frame, record);
    picture(d, "nd-arc-40.png");
    select(d, RoseMap, "ROSE MAP", 80, time, frame, record);
    picture(d, "nd-rose-80.png");
    select(d, Plan, "PLAN", 80, time, frame, record);
    picture(d, "nd-plan.png");
    select(d, ArcMap, "ARC MAP", 40, time, frame, record);
}

void TakeEndDisplayPicture(FlyDisplay &d)
{
    if (d.display != nullptr)
        picture(d, "nd-end.png");
}
