// Finds and follows the first FMC's plan block. Owns the copy of the
// followed block's bytes, which names it follows, and NdPlan.
//
// How an FMC names its blocks: each load toggles between "fltplanMap1" and
// "fltplanMap0" (the first load takes 1), and when that name is held by
// someone else it takes the first free one of "fltplanMap2" to
// "fltplanMap9"; it makes the new block before it lets go of the old one.
// The first FMC on the machine therefore publishes under 1 and 0, a second
// FMC mostly under 2 to 9, but under 1 or 0 too when the first FMC does not
// hold that name at the moment.
//
// So the display starts with "fltplanMap1" or else "fltplanMap0" and then
// follows that FMC by its moves, never by names alone: while the followed
// name still exists, its block is that FMC's plan, and any other name that
// appears belongs to somebody else. Only when the followed name is gone
// (its FMC let go of it) is a name that appeared since the last look the
// FMC's next plan: the other toggle digit first, then 2 to 9 in the FMC's
// own order. Names that were there already are never taken for it. When
// none appeared, that FMC has no plan any more (it was killed), and the next
// look starts again as at first.
//
// The display holds no view between looks: it opens the block, copies it and
// closes it at once. On Windows an open view keeps a name alive, and the
// FMC's load after next needs its name back; on posix the name goes with its
// creator anyway. A copy is compared with the block again, so that a block
// written meanwhile is taken at the next look, and checked before it
// replaces the plan that is drawn.
#include "display/plan_link.h"

#include <cstring>

#include "host/bounded_text.h"
#include "planfile/plan_format.h"
#include "platform/platform.h"

NdPlanRecord NdPlan = {};

// Enough for a header and 255 records; a bigger block is read as far as
// this reaches, its last records dropped.
#define ND_PLAN_COPY_SIZE 65536u
#define ND_PLAN_NAMES 10 // "fltplanMap0" to "fltplanMap9"

static struct {
    int digit;         // of the followed name, -1 when none
    uint32_t present;  // bit d: "fltplanMap<d>" existed at the last look
    unsigned char copy[ND_PLAN_COPY_SIZE + 1];
    uint32_t copied;   // bytes of the copy last taken, 0 after a move
    double lastLook;
    NdPlanRecord reading; // filled, then moved into NdPlan when good
} Link = {-1, 0, {0}, 0, -1.0, {}};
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

static bool drop_plan(void)
{
    bool had = NdPlan.held;
    NdPlan.held = false;
    NdPlan.count = 0;
    if (had)
        NdPlan.generation += 1;
    return had;
}

// Copies an open block and, when it holds a good plan other than the one
// drawn, takes it. True when NdPlan changed.
static bool take_copy(const PlatformSharedBlock &block)
{
    uint32_t n = block.size < ND_PLAN_COPY_SIZE ? block.size : ND_PLAN_COPY_SIZE;
    if (n == Link.copied && memcmp(Link.copy, block.bytes, n) == 0)
        return false; // unchanged since the last look
    memcpy(Link.copy, block.bytes, n);
    if (memcmp(Link.copy, block.bytes, n) != 0) {
        Link.copied = 0;
        return false; // written meanwhile: the next look takes it
    }
    Link.copied = n;
    Link.copy[n] = 0;
    // A copy cut at ND_PLAN_COPY_SIZE ends in a zero of its own.
    uint32_t size = n < block.size ? n + 1 : n;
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

// Which of the ten names exist now.
static uint32_t names_present(void)
{
    uint32_t present = 0;
    for (int digit = 0; digit < ND_PLAN_NAMES; ++digit) {
        PlatformSharedBlock block;
        if (attach(digit, &block)) {
            present |= 1u << digit;
            PlatformCloseSharedBlock(&block);
        }
    }
    return present;
}

// The followed FMC's next name among those that appeared since the last
// look, in the order that FMC tries them; -1 when none did.
static int next_name(uint32_t appeared)
{
    static const int Order[ND_PLAN_NAMES] = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9};
    if (Link.digit == 0 || Link.digit == 1) {
        int other = 1 - Link.digit;
        if (appeared & (1u << other))
            return other;
    }
    for (int digit : Order)
        if (appeared & (1u << digit))
            return digit;
    return -1;
}

// Opens the followed name, takes its copy and closes it again.
static bool look_at_followed(void)
{
    PlatformSharedBlock block;
    if (!attach(Link.digit, &block))
        return false; // gone between the two looks: the next one follows
    bool changed = take_copy(block);
    PlatformCloseSharedBlock(&block);
    return changed;
}

bool NdPlanLinkPoll(double now)
{
    if (Link.lastLook >= 0.0 && now >= Link.lastLook && now - Link.lastLook < 0.5)
        return false;
    Link.lastLook = now;
    uint32_t before = Link.present;
    Link.present = names_present();
    if (Link.digit >= 0 && (Link.present & (1u << Link.digit)) == 0) {
        // The followed FMC let go of its name: its next plan, if any, is a
        // name that appeared meanwhile; without one its plan is gone.
        Link.digit = next_name(Link.present & ~before);
        Link.copied = 0;
        if (Link.digit < 0)
            return drop_plan();
    }
    if (Link.digit < 0) {
        if (Link.present & 2u)
            Link.digit = 1;
        else if (Link.present & 1u)
            Link.digit = 0;
        else
            return drop_plan();
        Link.copied = 0;
    }
    return look_at_followed();
}

void NdPlanLinkClose(void)
{
    Link.digit = -1;
    Link.present = 0;
    Link.copied = 0;
    Link.lastLook = -1.0;
    drop_plan();
}
