// Finds and follows the FMC's plan block. Owns the held block view, the copy
// of its bytes and NdPlan.
//
// The FMC publishes each plan under "fltplanMap1", then "fltplanMap0", and
// so on alternately (the names 2 to 9 are for further FMCs on the machine,
// whose plans this display does not show). Once a second the display looks
// at both names: a block under the other name than the one it holds is the
// FMC's next plan, and the one it holds goes at once (on Windows a view kept
// open keeps a name alive, and the FMC needs the name again for the load
// after next). A block is copied whole, compared with the block again so
// that one the FMC was writing meanwhile is taken at the next look, and
// checked before it replaces the plan that is drawn.
#include "display/plan_link.h"

#include <cstring>

#include "host/bounded_text.h"
#include "planfile/plan_format.h"
#include "platform/platform.h"

NdPlanRecord NdPlan = {};

// Enough for a header and 255 records; a bigger block is read as far as
// this reaches, its last records dropped.
#define ND_PLAN_COPY_SIZE 65536u

static struct {
    PlatformSharedBlock block;
    int digit; // of the held block's name, -1 when none
    unsigned char copy[ND_PLAN_COPY_SIZE + 1];
    uint32_t copied; // bytes of the copy last taken
    double lastLook;
    NdPlanRecord reading; // filled, then moved into NdPlan when good
} Link = {{nullptr, 0, 0, 0, {0}}, -1, {0}, 0, -1.0, {}};

static int32_t kind_of(const char *record)
{
    static const struct {
        const char *letters;
        int32_t kind;
    } Kinds[] = {{"FIX", WPT_KIND_FIX}, {"INT", WPT_KIND_FIX}, {"WPT", WPT_KIND_FIX},
                 {"VOR", WPT_KIND_VOR}, {"NDB", WPT_KIND_NDB}, {"APT", WPT_KIND_APT},
                 {"TOC", WPT_KIND_TOC}, {"TOD", WPT_KIND_TOD}};
    for (const auto &k : Kinds)
        if (WaypointKindIs(record, k.letters))
            return k.kind;
    return WPT_KIND_OTHER;
}

static void ident_of(const char *record, char *out)
{
    const char *from = record + WPT_IDENT;
    if (memcmp(from, "*****", 5) == 0)
        from = record + WPT_KIND;
    size_t n = 0;
    while (n < WPT_IDENT_WIDTH && from[n] != ' ' && from[n] != '\0')
        ++n;
    TextCopyN(out, ND_IDENT_SIZE, from, n);
}

bool NdReadPlanText(const unsigned char *text, uint32_t size, NdPlanRecord *out)
{
    out->count = 0;
    if (text == nullptr || size == 0 || text[size - 1] != 0)
        return false;
    int64_t first = FirstRecordOffset((const char *)text);
    if (first < 0)
        return false;
    char padded[WAYPOINT_RECORD_LENGTH + 1];
    for (uint64_t start = (uint64_t)first; start < size && out->count < ND_MAX_WAYPOINTS;
         start += WAYPOINT_STRIDE) {
        if (text[start] == 0)
            break; // past the text: the zeros that round a block up to whole pages
        const char *record = (const char *)text + start;
        if (start + WAYPOINT_RECORD_LENGTH < size) {
            if (text[start + WAYPOINT_RECORD_LENGTH] != 0)
                return false; // not a record the FMC has finished
        } else {
            // Cut short by the block's end: whole position columns or nothing.
            uint32_t held = size - (uint32_t)start;
            if (held < WPT_LONGITUDE + WPT_POSITION_WIDTH)
                break;
            memset(padded, 0, sizeof padded);
            memcpy(padded, record, held);
            record = padded;
        }
        if (memchr(record, 0, WPT_LONGITUDE + WPT_POSITION_WIDTH) != nullptr)
            return false; // a zero inside the fields: torn or not a plan
        NdWaypoint &w = out->waypoints[out->count++];
        ident_of(record, w.ident);
        w.kind = kind_of(record);
        w.latitude = WaypointLatitude(record);
        w.longitude = WaypointLongitude(record);
    }
    return true;
}

static void release(void)
{
    if (Link.block.bytes != nullptr)
        PlatformCloseSharedBlock(&Link.block);
    Link.digit = -1;
    Link.copied = 0;
}

static bool drop_plan(void)
{
    bool had = NdPlan.held;
    NdPlan.held = false;
    NdPlan.count = 0;
    if (had)
        NdPlan.generation += 1;
    return had;
}

// Copies the held block and, when it holds a good plan other than the one
// drawn, takes it. True when NdPlan changed.
static bool take_copy(void)
{
    uint32_t n = Link.block.size < ND_PLAN_COPY_SIZE ? Link.block.size : ND_PLAN_COPY_SIZE;
    if (n == Link.copied && memcmp(Link.copy, Link.block.bytes, n) == 0)
        return false; // unchanged since the last look
    memcpy(Link.copy, Link.block.bytes, n);
    if (memcmp(Link.copy, Link.block.bytes, n) != 0)
        return false; // written meanwhile: the next look takes it
    Link.copied = n;
    Link.copy[n] = 0;
    // A copy cut at ND_PLAN_COPY_SIZE ends in a zero of its own.
    uint32_t size = n < Link.block.size ? n + 1 : n;
    if (!NdReadPlanText(Link.copy, size, &Link.reading))
        return drop_plan();
    memcpy(NdPlan.waypoints, Link.reading.waypoints, sizeof(NdWaypoint) * (size_t)Link.reading.count);
    NdPlan.count = Link.reading.count;
    NdPlan.held = true;
    NdPlan.generation += 1;
    return true;
}

static bool attach(int digit, PlatformSharedBlock *block)
{
    char name[16];
    TextFormat(name, sizeof name, "fltplanMap%d", digit);
    return PlatformAttachSharedBlock(name, block);
}

bool NdPlanLinkPoll(double now)
{
    if (Link.lastLook >= 0.0 && now >= Link.lastLook && now - Link.lastLook < 1.0)
        return false;
    Link.lastLook = now;
    if (Link.digit >= 0) {
        // The FMC's next plan comes under the other digit.
        PlatformSharedBlock next;
        if (attach(1 - Link.digit, &next)) {
            release();
            Link.block = next;
            Link.digit = 1 - Link.digit;
            return take_copy();
        }
        // Where a name goes with its FMC's release (posix), a held block
        // whose name is gone is a plan the FMC no longer has.
        PlatformSharedBlock same;
        if (!attach(Link.digit, &same)) {
            release();
            return drop_plan();
        }
        PlatformCloseSharedBlock(&same);
        return take_copy();
    }
    for (int digit = 1; digit >= 0; --digit)
        if (attach(digit, &Link.block)) {
            Link.digit = digit;
            return take_copy();
        }
    return drop_plan();
}

void NdPlanLinkClose(void)
{
    release();
    drop_plan();
    Link.lastLook = -1.0;
}
