// The guidance panel's part in the gauge frame: its name, the binding of
// LevelOff's variables at initialize, and the navigation display block opened
// at install, read back after every host update and closed after the host's
// kill calls. Owns no state.
#include "host/gauge_frame.h"
#include "panel/displays.h"
#include "panel/nd_link.h"
#include "panel/state.h"
#include "sound/sound_player.h"

const char GaugeName[] = "ORLAN-AIRBUS-MCP-v4s";

void GaugeInstallWork(void)
{
    ForgetWindowTexts(); // the host has given new window buffers
    NdSettingsOpen();
}

// LevelOff refreshes these itself; the host only binds them.
void GaugeInitializeWork(void)
{
    for (FreeVariable &record : LevelOffVariables)
        Host()->BindVariable(&record.var);
}

void GaugeUpdateBeforeHost(void) {}

// The host has updated the elements; what a display instrument wrote since
// then shows at the next update.
void GaugeUpdateAfterHost(void) { NdSettingsReadBack(); }

void GaugeKillBeforeHost(void) {}

// The display link's block and the click player's device and buffer are
// closed with the gauge.
void GaugeKillAfterHost(void)
{
    NdSettingsClose();
    SoundRelease();
}
