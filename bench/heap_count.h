// Counts the heap allocations the benchmark program makes: malloc, calloc,
// realloc, the aligned forms and operator new all pass through the counter.
// Link heap_count.cpp into a benchmark to use it.
#pragma once

#include <cstdint>

// Allocations made by any thread since the program started.
uint64_t HeapAllocations(void);
