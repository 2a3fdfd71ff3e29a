// The "NDPassData" block from the display's side. Owns the block's view and
// NdSettings. The display writes no slot: it has no control that changes a
// setting, and its PLAN centre is not one. A block it creates itself holds
// the panel's initial texts, so that a panel that opens it later finds what
// it would have written; slots are read at the panel's fixed offsets,
// whatever their keys say, and a slot that does not fit in a smaller block
// created by someone else is not read.
#include "display/settings_link.h"

#include <cstring>

#include "ndsettings/nd_slots.h"
#include "platform/platform.h"

NdSettingsRecord NdSettings = {1, 0, 0x1E, 320};

static PlatformSharedBlock SettingsBlock = {nullptr, 0, 0, 0, {0}};

static const char InitialSlots[ND_SLOT_COUNT][ND_SLOT_SIZE] = {
    "NDMode=1", "MapMode=0", "Item=0x1E", "Range=320"};

void NdSettingsLinkOpen(void)
{
    if (SettingsBlock.bytes != nullptr)
        return;
    if (!PlatformOpenSharedBlock(ND_BLOCK_NAME, ND_BLOCK_SIZE, &SettingsBlock))
        return;
    // A block this install made is all zeros: it gets the panel's texts.
    if (SettingsBlock.created && SettingsBlock.size >= ND_SLOT_COUNT * ND_SLOT_SIZE)
        for (unsigned n = 0; n < ND_SLOT_COUNT; ++n)
            memcpy(SettingsBlock.bytes + n * ND_SLOT_SIZE, InitialSlots[n], ND_SLOT_SIZE);
}

bool NdSettingsLinkRead(void)
{
    if (SettingsBlock.bytes == nullptr)
        return false;
    // Each slot is copied whole first: the panel may write it meanwhile.
    char slots[ND_SLOT_COUNT][ND_SLOT_BUFFER] = {};
    for (unsigned n = 0; n < ND_SLOT_COUNT; ++n)
        if ((n + 1) * ND_SLOT_SIZE <= SettingsBlock.size)
            memcpy(slots[n], SettingsBlock.bytes + n * ND_SLOT_SIZE, ND_SLOT_SIZE);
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
