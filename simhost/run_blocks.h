// The named blocks of one `simhost fly` or `simhost serve` run: a prefix
// of the run's own ("fly<pid>_", "serve<pid>_") unless GAUGE_SHM_PREFIX
// gives one, so that the run shares no block with another run or program;
// and the blocks such a run left behind when it died (killed, crashed)
// removed by the next run, since a name carrying a dead process's number is
// never made again and the platform layer's own check never meets it.
// Linux only: on Windows the blocks end with their last handle. No state.
#pragma once

// Sets GAUGE_SHM_PREFIX to "<kind><pid>_" when it is not set. Call before
// any block is named.
void UsePrivateBlockNames(const char *kind);

// Removes every block named "fly<pid>_..." or "serve<pid>_..." whose process
// has ended and whose creator no longer holds it. Returns how many.
int ReclaimDeadRunBlocks();
