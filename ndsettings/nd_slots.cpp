// Slot texts of the navigation display settings block (see nd_slots.h).
// Every write is bounded by the slot's 10 bytes and every read by the same
// 10 bytes, whether or not the slot holds a terminating zero.
#include "ndsettings/nd_slots.h"

#include "host/bounded_text.h"

// Room from `at` to the end of the slot, terminating zero included.
static size_t room_at(size_t at) { return at < ND_SLOT_SIZE ? ND_SLOT_SIZE - at : 0; }

void NdSlotWriteDecimal(char *slot, size_t at, int32_t value)
{
    if (room_at(at) > 0)
        TextFormat(slot + at, room_at(at), "%d", (int)value);
}

void NdSlotWriteThreeDigits(char *slot, size_t at, uint32_t value)
{
    if (room_at(at) > 0)
        TextFormat(slot + at, room_at(at), "%03d", (int)NdBoundedRange(value));
}

void NdSlotWriteHexByte(char *slot, size_t at, uint32_t value)
{
    if (room_at(at) > 0)
        TextFormat(slot + at, room_at(at), "%02X", (unsigned)NdBoundedItem(value));
}

static bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

static int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int32_t NdSlotDecimal(const char *slot, size_t at)
{
    size_t i = at;
    while (i < ND_SLOT_SIZE && is_blank(slot[i]))
        ++i;
    bool negative = false;
    if (i < ND_SLOT_SIZE && (slot[i] == '+' || slot[i] == '-'))
        negative = slot[i++] == '-';
    // Ten digits can exceed 32 bits: the sum is held at the largest value.
    int64_t value = 0;
    for (; i < ND_SLOT_SIZE && slot[i] >= '0' && slot[i] <= '9'; ++i)
        if (value <= INT32_MAX)
            value = value * 10 + (slot[i] - '0');
    if (value > INT32_MAX)
        value = INT32_MAX;
    return (int32_t)(negative ? -value : value);
}

bool NdSlotHex(const char *slot, size_t at, uint32_t *value)
{
    size_t i = at;
    while (i < ND_SLOT_SIZE && is_blank(slot[i]))
        ++i;
    bool negative = false;
    if (i < ND_SLOT_SIZE && (slot[i] == '+' || slot[i] == '-'))
        negative = slot[i++] == '-';
    // The prefix counts only when a hex digit follows it; "0x" alone reads 0.
    if (i + 2 < ND_SLOT_SIZE && slot[i] == '0' && (slot[i + 1] == 'x' || slot[i + 1] == 'X') &&
        hex_digit(slot[i + 2]) >= 0)
        i += 2;
    if (i >= ND_SLOT_SIZE || hex_digit(slot[i]) < 0)
        return false;
    uint32_t result = 0;
    for (; i < ND_SLOT_SIZE && hex_digit(slot[i]) >= 0; ++i)
        result = result * 16 + (uint32_t)hex_digit(slot[i]);
    *value = negative ? 0u - result : result;
    return true;
}

uint32_t NdBoundedRange(uint32_t range) { return range > ND_RANGE_LIMIT ? ND_RANGE_LIMIT : range; }

uint32_t NdBoundedItem(uint32_t item) { return item & ND_ITEM_LIMIT; }
