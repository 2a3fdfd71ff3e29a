// The link to the navigation display instrument: NdSettingsBlock, the named
// shared block "NDPassData" through which the panel publishes its display
// settings and takes back what the display writes.
#pragma once

// Install: opens (or creates) the block and publishes all four slots from
// the panel's copies. When the block cannot be made the panel runs without
// one: nothing is published or read back, and the settings stay local.
void NdSettingsOpen(void);
// Every update, after the host's: copies the four slots back and parses
// them into PanelState.
void NdSettingsReadBack(void);
// Kill: unmaps and closes the block; the panel's copies are kept for the
// next install.
void NdSettingsClose(void);

// After a control has set PanelState: write the changed value part into the
// panel's copy and publish that slot. Item and Range are first brought
// within their slot (see NdBoundedItem, NdBoundedRange).
void NdSettingsModeChanged(void);  // slots 0 and 1 from NDMode, MapMode
void NdSettingsItemChanged(void);  // slot 2 from Item
void NdSettingsRangeChanged(void); // slot 3 from Range
