// The click player: plays one of the module's own WAVE resources by id.
#pragma once

#include <cstdint>

// Plays the WAVE resource `id` of this module once, from its beginning.
// Returns 0 when it played, otherwise a failure code; callers ignore it.
int32_t PlayClick(int32_t id);
