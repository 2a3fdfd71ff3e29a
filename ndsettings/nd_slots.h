// The four key=value texts of the navigation display settings block: the
// slot layout that the display instrument reads, the value parts written at
// fixed offsets, and the numbers read back from those offsets. Pure, no
// state.
#pragma once

#include <cstddef>
#include <cstdint>

// Four 10-byte slots at offsets 0, 10, 20, 30 of the 60-byte block; the last
// 20 bytes are not the panel's. This layout is what the display instrument
// reads and must stay as it is.
#define ND_BLOCK_NAME "NDPassData"
#define ND_BLOCK_SIZE 60u
#define ND_SLOT_SIZE 10u
#define ND_SLOT_COUNT 4u
// The panel's copy of a slot: the 10 bytes and two zero bytes that always
// end the text.
#define ND_SLOT_BUFFER 12u

enum NdSlotIndex { ND_SLOT_MODE, ND_SLOT_MAP, ND_SLOT_ITEM, ND_SLOT_RANGE };

// Where each value part starts within its slot, whatever the key text.
#define ND_MODE_VALUE_AT 7u  // "NDMode=" "%d"
#define ND_MAP_VALUE_AT 8u   // "MapMode=" "%d"
#define ND_ITEM_VALUE_AT 7u  // "Item=0x" "%02X"
#define ND_ITEM_PARSE_AT 5u  // read back as hex from "0x..."
#define ND_RANGE_VALUE_AT 6u // "Range=" "%03d"

// The largest values whose text, with its terminating zero, ends inside the
// slot: two hex digits of Item, three digits of Range.
#define ND_ITEM_LIMIT 0xFFu
#define ND_RANGE_LIMIT 999u

// Value parts: each writes its text and a terminating zero from `at`, never
// past the slot's 10 bytes, and leaves the bytes before `at` (the key) alone.
void NdSlotWriteDecimal(char *slot, size_t at, int32_t value);       // "%d"
void NdSlotWriteThreeDigits(char *slot, size_t at, uint32_t value);  // "%03d"
void NdSlotWriteHexByte(char *slot, size_t at, uint32_t value);      // "%02X"

// Read-back from a slot's 10 bytes (a zero byte ends the text earlier).
// Decimal: blanks skipped, an optional sign, digits up to the first
// non-digit; no digits gives 0.
int32_t NdSlotDecimal(const char *slot, size_t at);
// Hexadecimal with an optional sign and "0x"/"0X" prefix. False, and *value
// untouched, when no hex digit can be read.
bool NdSlotHex(const char *slot, size_t at, uint32_t *value);

// A value read back may be one the panel never produces (a four-digit or
// negative Range, an Item above 0xFF). Before the panel writes one back it
// is brought within the slot: Range held at 999, Item cut to its low byte
// (the overlay bits).
uint32_t NdBoundedRange(uint32_t range);
uint32_t NdBoundedItem(uint32_t item);
