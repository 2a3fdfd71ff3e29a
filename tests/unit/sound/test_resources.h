// Ids of the WAVE resources in the sound tests' resource table.
#pragma once

#define FMC_CLICK 2001          // FmcClick()
#define PANEL_CLICK 3001        // PanelClick()
#define SHORT_FORMAT_WAVE 4001  // a 12-byte "fmt " chunk
#define NOT_A_WAVE 4002         // form type "AVI "
#define MISSING_WAVE 9999       // not in the table
