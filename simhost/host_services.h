// The HostServices table that simhost stores in every gauge's ImportTable:
// the thirteen positions the gauges use, each acting on the gauge whose
// routine is running, and a trap at every other position that names the
// position and ends simhost. State: the one table, built at first use.
#pragma once

#include "host/gauge_abi.h"

HostServices *SimhostServices();
