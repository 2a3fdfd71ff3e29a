// NdSettingsBlock: the "NDPassData" block shared with the navigation display
// instrument, and the panel's own copies of its four slot texts. Owns the
// block's view and the slot copies; reads and writes the display settings of
// PanelState.
//
// No lock guards the block: whole 10-byte slots are copied in either
// direction, and a slot the display writes during a read is taken as found.
// A block that another instrument created smaller than the panel's is used
// only as far as it reaches: a slot that does not fit in it is neither
// published nor read back.
#include "panel/nd_link.h"

#include <cstring>

#include "ndsettings/nd_slots.h"
#include "panel/state.h"
#include "platform/platform.h"

static struct {
    PlatformSharedBlock view; // bytes null while the panel has no block
    // The panel's copies, each ended by two zero bytes that nothing writes.
    char slots[ND_SLOT_COUNT][ND_SLOT_BUFFER];
} NdSettingsBlock = {
    {nullptr, 0, 0, 0, {0}},
    {"NDMode=1", "MapMode=0", "Item=0x1E", "Range=320"},
};

static bool slot_in_block(unsigned n)
{
    return NdSettingsBlock.view.bytes != nullptr &&
           (n + 1) * ND_SLOT_SIZE <= NdSettingsBlock.view.size;
}

static void publish_slot(unsigned n)
{
    if (slot_in_block(n))
        memcpy(NdSettingsBlock.view.bytes + n * ND_SLOT_SIZE, NdSettingsBlock.slots[n], ND_SLOT_SIZE);
}

void NdSettingsOpen(void)
{
    // A second install without a kill keeps the block it already holds.
    if (NdSettingsBlock.view.bytes == nullptr &&
        !PlatformOpenSharedBlock(ND_BLOCK_NAME, ND_BLOCK_SIZE, &NdSettingsBlock.view))
        return;
    for (unsigned n = 0; n < ND_SLOT_COUNT; ++n)
        publish_slot(n);
}

// Copies slot n of the block into the panel's copy; false when it is not
// in the block or holds what the copy holds (the usual update), so that
// only a slot the display changed is read again.
static bool take_slot(unsigned n)
{
    if (!slot_in_block(n))
        return false;
    const unsigned char *slot = NdSettingsBlock.view.bytes + n * ND_SLOT_SIZE;
    if (memcmp(NdSettingsBlock.slots[n], slot, ND_SLOT_SIZE) == 0)
        return false;
    memcpy(NdSettingsBlock.slots[n], slot, ND_SLOT_SIZE);
    return true;
}

// The numbers are taken at fixed offsets, whatever the key texts say.
void NdSettingsReadBack(void)
{
    char(*slots)[ND_SLOT_BUFFER] = NdSettingsBlock.slots;
    if (take_slot(ND_SLOT_MODE))
        PanelState.NDMode = NdSlotDecimal(slots[ND_SLOT_MODE], ND_MODE_VALUE_AT);
    if (take_slot(ND_SLOT_MAP))
        PanelState.MapMode = NdSlotDecimal(slots[ND_SLOT_MAP], ND_MAP_VALUE_AT);
    if (take_slot(ND_SLOT_ITEM))
        NdSlotHex(slots[ND_SLOT_ITEM], ND_ITEM_PARSE_AT, &PanelState.Item); // no digits: unchanged
    if (take_slot(ND_SLOT_RANGE))
        PanelState.Range = (uint32_t)NdSlotDecimal(slots[ND_SLOT_RANGE], ND_RANGE_VALUE_AT);
}

void NdSettingsClose(void)
{
    if (NdSettingsBlock.view.bytes != nullptr)
        PlatformCloseSharedBlock(&NdSettingsBlock.view);
}

void NdSettingsModeChanged(void)
{
    NdSlotWriteDecimal(NdSettingsBlock.slots[ND_SLOT_MODE], ND_MODE_VALUE_AT, PanelState.NDMode);
    NdSlotWriteDecimal(NdSettingsBlock.slots[ND_SLOT_MAP], ND_MAP_VALUE_AT, PanelState.MapMode);
    publish_slot(ND_SLOT_MODE);
    publish_slot(ND_SLOT_MAP);
}

void NdSettingsItemChanged(void)
{
    PanelState.Item = NdBoundedItem(PanelState.Item);
    NdSlotWriteHexByte(NdSettingsBlock.slots[ND_SLOT_ITEM], ND_ITEM_VALUE_AT, PanelState.Item);
    publish_slot(ND_SLOT_ITEM);
}

void NdSettingsRangeChanged(void)
{
    PanelState.Range = NdBoundedRange(PanelState.Range);
    NdSlotWriteThreeDigits(NdSettingsBlock.slots[ND_SLOT_RANGE], ND_RANGE_VALUE_AT, PanelState.Range);
    publish_slot(ND_SLOT_RANGE);
}
