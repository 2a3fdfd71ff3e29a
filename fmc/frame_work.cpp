// NavComputer's work at the frame's hook points: install binds the FMC's
// variables, reads the units setting and opens the MENU page; each update
// runs the screen tail and refreshes the variables for the next frame.
// Holds no state of its own.
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "fmc/variables.h"
#include "host/gauge_frame.h"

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
}

void GaugeInitializeWork(void) {}

void GaugeUpdateBeforeHost(void)
{
    ScreenUpdateTail();
    // The values the next update reads; the units setting is read once.
    HostServices *host = Host();
    for (int i = 0; i < FMC_VARIABLE_COUNT; ++i)
        if (i != VAR_UNITS)
            host->RefreshVariable(Var((FmcVariableIndex)i));
}

void GaugeUpdateAfterHost(void) {}
void GaugeKillBeforeHost(void) {}
void GaugeKillAfterHost(void) {}
