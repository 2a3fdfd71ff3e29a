// NavComputer's work at the frame's hook points: install binds the FMC's
// variables, reads the units setting, opens the MENU page and restores the
// saved state; each update runs the update cycle, the screen tail and the
// refresh of the variables for the next frame; kill stops the sequencers,
// releases the plan block and saves the state. Holds no state of its own.
#include "fmc/guidance.h"
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "fmc/variables.h"
#include "host/gauge_frame.h"
#include "sound/sound_player.h"

void GaugeInstallWork(void)
{
    HostServices *host = Host();
    for (int i = 0; i < FMC_VARIABLE_COUNT; ++i)
        host->BindVariable(Var((FmcVariableIndex)i));
    host->RefreshVariable(Var(VAR_UNITS));
    AltitudeUnitFactor = Value(VAR_UNITS) < 2.0 ? 0.3048 : 1.0;

    OpenMenuPage();
    // The host's line buffers are new at every install: a reinstall (the
    // panel window opened again) must page the lists afresh, and no details
    // view survives onto the new screen.
    DetailsShown = 0;
    RedrawCounter += 1;
    PublishSharedAltitudes();
    RestoreState();
}

void GaugeInitializeWork(void) {}

void GaugeUpdateBeforeHost(void)
{
    FmcUpdateCycle();
    ScreenUpdateTail();
    // The values the next update reads; the units setting is read once.
    HostServices *host = Host();
    for (int i = 0; i < FMC_VARIABLE_COUNT; ++i)
        if (i != VAR_UNITS)
            host->RefreshVariable(Var((FmcVariableIndex)i));
    PublishSharedAltitudes();
}

void GaugeUpdateAfterHost(void) {}
// Stops the sequencers, releases the plan block and writes the state file.
void GaugeKillBeforeHost(void) { SaveState(); }
// The click player's device and buffer are closed with the gauge.
void GaugeKillAfterHost(void) { SoundRelease(); }
