// Stand-ins through which the plan fuzz target feeds the gauge's plan code:
// the input served as the plan file and the kind of named block it gets.
#pragma once

#include <cstddef>
#include <cstdint>

enum FuzzBlockKindValue {
    FUZZ_BLOCK_EXACT,   // a fresh block of exactly the file's size
    FUZZ_BLOCK_SMALLER, // an existing block that holds less than the file
    FUZZ_BLOCK_LARGER   // an existing block that holds more
};

extern const uint8_t *FuzzFile;
extern size_t FuzzFileSize;
extern int FuzzBlockKind;

// Gives each of the fourteen lines its buffer, as the host's install does.
void FuzzInstallLines(void);
