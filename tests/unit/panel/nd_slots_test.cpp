// Slot texts of the navigation display block: value parts written at fixed
// offsets, never past the 10-byte slot, and numbers read back from those
// offsets whatever the key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ndsettings/nd_slots.h"

// A slot copy: the 10 bytes, then two bytes a write must leave alone. They
// are canaries here, not the zeros the panel keeps, to show the bound.
struct Slot {
    char bytes[ND_SLOT_BUFFER];
};

static Slot slot_of(const char *text, size_t length = 0)
{
    Slot slot;
    memset(slot.bytes, 0, ND_SLOT_SIZE);
    memcpy(slot.bytes, text, length != 0 ? length : strlen(text));
    slot.bytes[10] = '!';
    slot.bytes[11] = '!';
    return slot;
}

static std::string slot_bytes(const Slot &slot) { return std::string(slot.bytes, ND_SLOT_BUFFER); }

enum Writer { DECIMAL, THREE_DIGITS, HEX_BYTE };

struct WriteCase {
    const char *before;
    Writer writer;
    size_t at;
    int64_t value;
    char after[ND_SLOT_SIZE + 1]; // the slot's 10 bytes (zero-padded here)
};

static const WriteCase WriteCases[] = {
    {"NDMode=1", DECIMAL, ND_MODE_VALUE_AT, 0, "NDMode=0"},
    {"MapMode=0", DECIMAL, ND_MAP_VALUE_AT, 2, "MapMode=2"},
    {"Item=0x1E", HEX_BYTE, ND_ITEM_VALUE_AT, 0x1F, "Item=0x1F"},
    {"Item=0x1E", HEX_BYTE, ND_ITEM_VALUE_AT, 0x0A, "Item=0x0A"},
    {"Range=320", THREE_DIGITS, ND_RANGE_VALUE_AT, 160, "Range=160"},
    {"Range=320", THREE_DIGITS, ND_RANGE_VALUE_AT, 10, "Range=010"},
    // Only the value part changes: a key the display instrument shortened
    // stays, with the zero bytes after it.
    {"R=40", THREE_DIGITS, ND_RANGE_VALUE_AT, 80, "R=40\0\0" "080"},
    // Values the panel never produces are brought within the slot.
    {"Range=1280", THREE_DIGITS, ND_RANGE_VALUE_AT, 1280, "Range=999"},
    {"Range=-5", THREE_DIGITS, ND_RANGE_VALUE_AT, 0x7FFFFFFD, "Range=999"},
    {"Item=0x1FF", HEX_BYTE, ND_ITEM_VALUE_AT, 0x1FE, "Item=0xFE"},
    {"Item=0x-1", HEX_BYTE, ND_ITEM_VALUE_AT, 0xFFFFFFFE, "Item=0xFE"},
    {"NDMode=1", DECIMAL, ND_MODE_VALUE_AT, -2147483647 - 1, "NDMode=-2"},
};

TEST(NdSlots, WritesTheValuePartWithinTheSlot)
{
    for (const WriteCase &c : WriteCases) {
        Slot slot = slot_of(c.before);
        if (c.writer == DECIMAL)
            NdSlotWriteDecimal(slot.bytes, c.at, (int32_t)c.value);
        else if (c.writer == THREE_DIGITS)
            NdSlotWriteThreeDigits(slot.bytes, c.at, (uint32_t)c.value);
        else
            NdSlotWriteHexByte(slot.bytes, c.at, (uint32_t)c.value);
        std::string after(c.after, ND_SLOT_SIZE);
        EXPECT_EQ(slot_bytes(slot), after + "!!") << c.before << " <- " << c.value;
    }
}

TEST(NdSlots, BoundsValuesThePanelNeverProduces)
{
    EXPECT_EQ(NdBoundedRange(320), 320u);
    EXPECT_EQ(NdBoundedRange(999), 999u);
    EXPECT_EQ(NdBoundedRange(1000), 999u);
    EXPECT_EQ(NdBoundedItem(0x1F), 0x1Fu);
    EXPECT_EQ(NdBoundedItem(0x1FE), 0xFEu);
}

struct DecimalCase {
    const char *text;
    size_t length; // 0: the text's own length
    size_t at;
    int32_t value;
};

static const DecimalCase DecimalCases[] = {
    {"NDMode=1", 0, ND_MODE_VALUE_AT, 1},
    {"MapMode=2", 0, ND_MAP_VALUE_AT, 2},
    {"Range=320", 0, ND_RANGE_VALUE_AT, 320},
    {"Range=40", 0, ND_RANGE_VALUE_AT, 40},
    {"Range= 40", 0, ND_RANGE_VALUE_AT, 40},   // blanks skipped
    {"Range=+40x", 0, ND_RANGE_VALUE_AT, 40},  // up to the first non-digit
    {"Range=-5", 0, ND_RANGE_VALUE_AT, -5},
    {"Range=", 0, ND_RANGE_VALUE_AT, 0},       // no digits
    {"Range=abc", 0, ND_RANGE_VALUE_AT, 0},
    {"XXXXXX25", 0, ND_RANGE_VALUE_AT, 25},    // the key plays no part
    {"Range=1280", 10, ND_RANGE_VALUE_AT, 1280}, // fills the slot, no zero
    {"9999999999", 10, 0, 2147483647},         // held at 32 bits
};

TEST(NdSlots, ReadsDecimalsAtTheirOffset)
{
    for (const DecimalCase &c : DecimalCases) {
        Slot slot = slot_of(c.text, c.length);
        // The canaries after the slot are digits here: reading must stop at
        // the slot's end.
        slot.bytes[10] = '7';
        slot.bytes[11] = '7';
        EXPECT_EQ(NdSlotDecimal(slot.bytes, c.at), c.value) << c.text;
    }
}

struct HexCase {
    const char *text;
    bool read;
    uint32_t value;
};

static const HexCase HexCases[] = {
    {"Item=0x1E", true, 0x1E},
    {"Item=0X1f", true, 0x1F},
    {"Item=1F", true, 0x1F},
    {"Item= 0x10", true, 0x10},
    {"Item=0x1FF", true, 0x1FF},  // fills the slot, no zero
    {"Item=0xZZ", true, 0},   // the prefix needs a digit after it: reads "0"
    {"Item=-1", true, 0xFFFFFFFF},
    {"Item=", false, 0},
    {"Item=GG", false, 0},
};

TEST(NdSlots, ReadsTheOverlayBitsAsHex)
{
    for (const HexCase &c : HexCases) {
        Slot slot = slot_of(c.text);
        uint32_t value = 0xABCD;
        EXPECT_EQ(NdSlotHex(slot.bytes, ND_ITEM_PARSE_AT, &value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : 0xABCDu) << c.text;
    }
}
