// The click player: plays one of the module's own WAVE resources by id.
#pragma once

#include <cstdint>

struct SoundDevice;

// Plays the WAVE resource `id` of this module once, from its beginning,
// stopping the same sound if it still plays. The first call opens the sound
// device (once only, whatever the outcome); the sound's buffer is made on the
// first call for its id and kept. Results (also kept in SoundError):
//   0                    played
//   the device's result  first call: the device could not be opened
//                        (SoundError: that result)
//   the device's result  first call: the cooperative level was refused; not
//                        played, the next call plays (SoundError: -1)
//   -4                   no device (opening it failed earlier)
//   -5                   the sound's buffer could not be made or refilled
//                        (no such resource, not a valid WAVE, buffer creation
//                        or fill failed); the next call tries again
//   the device's result  play failed (SoundError: -3)
//   the device's result  the buffer was lost and restoring it failed, or it
//                        was restored and refilled and the second play gave
//                        this result
// Callers ignore the result: a control works the same with or without sound.
int32_t PlayClick(int32_t id);

// The outcome of the last request, for diagnosis only.
extern int32_t SoundError;

// Releases the sound buffer and closes the device, as a gauge does when the
// host kills it (its window closes, or the library is about to be unloaded):
// nothing of the player stays open with the system. The player is back in
// its state before the first click, so a gauge installed again opens the
// device afresh at its first click.
void SoundRelease(void);

// For tests: plays through `device` from now on (null: the platform's own)
// and returns the player to its state before the first click. Nothing made
// by the previous device is released.
void SoundUseDevice(const SoundDevice *device);
