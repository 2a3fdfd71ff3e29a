// The display's side of the "NDPassData" block: the four settings the
// guidance panel publishes, read every update exactly as the panel reads
// them back.
#pragma once

#include <cstdint>

struct NdSettingsRecord {
    int32_t NDMode;  // 0 rose, 1 arc
    int32_t MapMode; // 0 VOR, 1 MAP, 2 PLAN
    uint32_t Item;   // overlay bits: RTE 0x01, WPT 0x02, VORD 0x04, NDB 0x08, ARPT 0x10
    int32_t Range;   // NM
};

// The settings last read: the panel's initial ones until a block is read.
extern NdSettingsRecord NdSettings;

// Opens the block, or creates it with the panel's initial texts when no
// panel has made it yet (install). Without a block the settings stay as they
// are.
void NdSettingsLinkOpen(void);
// Reads the four slots (each update); true when a setting changed.
bool NdSettingsLinkRead(void);
// Unmaps and closes the block (kill).
void NdSettingsLinkClose(void);
