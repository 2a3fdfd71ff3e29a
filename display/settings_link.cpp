// The "NDPassData" block from the display's side. Owns the block's view and
// NdSettings. The display writes no slot: it has no control that changes a
// setting, and its PLAN centre is not one. A block it creates itself holds
// the panel's initial texts, so that a panel that opens it later finds what
// it would have written; slots are read at the panel's fixed offsets,
// whatever their keys say, and a slot that does not fit in a smaller block
// created by someone else is not read. The slots are parsed again only when
// their bytes changed.
#include "display/settings_link.h"

#include <cstring>

#include "ndsettings/nd_slots.h"
#include "platform/platform.h"

NdSettingsRecord NdSettings = {1, 0, 0x1E, 320};

static PlatformSharedBlock SettingsBlock = {nullptr, 0, 0, 0, {0}};
// The slots' bytes as last parsed.
static struct {
    bool any;
    unsigned char bytes[ND_SLOT_COUNT * ND_SLOT_SIZE];
} Parsed = {false, {0}};

static const char InitialSlots[ND_SLOT_COUNT][ND_SLOT_SIZE] = {
    "NDMode=1", "MapMode=0", "Item=0x1E", "Range=320"};

void NdSettingsLinkOpen(void)
{
    if (SettingsBlock.bytes != nullptr)
        return;
    Parsed.any = false;
    if (!PlatformOpenSharedBlock(ND_BLOCK_NAME, ND_BLOCK_SIZE, &SettingsBlock))
        return;
    // A block this install made is all zeros: it gets the panel's texts.
    if (SettingsBlock.created && SettingsBlock.size >= ND_SLOT_COUNT * ND_SLOT_SIZE)
        for (unsigned n = 0; n < ND_SLOT_COUNT; ++n)
            memcpy(SettingsBlock.bytes + n * ND_SLOT_SIZE, InitialSlots[n], ND_SLOT_SIZE);
}

// memcmp of the whole slots, at a size the compiler knows, is a few
// instructions in place of a call: it runs every update.
static bool same_bytes(const unsigned char *a, const unsigned char *b, size_t size)
{
    if (size == sizeof Parsed.bytes)
        return memcmp(a, b, sizeof Parsed.bytes) == 0;
    return memcmp(a, b, size) == 0;
}

bool NdSettingsLinkRead(void)
{
    if (SettingsBlock.bytes == nullptr)
        return false;
    // While the block holds the bytes last parsed, the settings are those
    // already read.
    size_t bytes = SettingsBlock.size < sizeof Parsed.bytes ? SettingsBlock.size : sizeof Parsed.bytes;
    if (Parsed.any && same_bytes(SettingsBlock.bytes, Parsed.bytes, bytes))
        return false;
    // The slots are copied whole first: the panel may write them meanwhile.
    memcpy(Parsed.bytes, SettingsBlock.bytes, bytes);
    Parsed.any = true;
    char slots[ND_SLOT_COUNT][ND_SLOT_BUFFER] = {};
    for (unsigned n = 0; n < ND_SLOT_COUNT; ++n)
        if ((n + 1) * ND_SLOT_SIZE <= bytes)
            memcpy(slots[n], Parsed.bytes + n * ND_SLOT_SIZE, ND_SLOT_SIZE);
    NdSettingsRecord read = NdSettings;
    unsigned held = SettingsBlock.size / ND_SLOT_SIZE;
    if (held > ND_SLOT_MODE)
        read.NDMode = NdSlotDecimal(slots[ND_SLOT_MODE], ND_MODE_VALUE_AT);
    if (held > ND_SLOT_MAP)
        read.MapMode = NdSlotDecimal(slots[ND_SLOT_MAP], ND_MAP_VALUE_AT);
    if (held > ND_SLOT_ITEM)
        NdSlotHex(slots[ND_SLOT_ITEM], ND_ITEM_PARSE_AT, &read.Item); // no digits: unchanged
    if (held > ND_SLOT_RANGE)
        read.Range = NdSlotDecimal(slots[ND_SLOT_RANGE], ND_RANGE_VALUE_AT);
    bool changed = memcmp(&read, &NdSettings, sizeof read) != 0;
    NdSettings = read;
    return changed;
}

void NdSettingsLinkClose(void)
{
    if (SettingsBlock.bytes != nullptr)
        PlatformCloseSharedBlock(&SettingsBlock);
}
