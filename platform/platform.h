// The kernel services the gauges use, as plain functions. One backend per
// system defines all of them: platform_win32.cpp (the simulator's Windows)
// and platform_posix.cpp (Linux, under simhost). Nothing above this layer
// includes a system header.
//
// Paths are written as the simulator writes them, with backslashes and
// relative to the process's current directory; the posix backend turns them
// into slashes. Every function that fills a caller's buffer is bounded by the
// size it is given.
#pragma once

#include <cstddef>
#include <atomic>
#include <cstdint>

#define PLATFORM_MAX_PATH 260

// ---- Module resources -------------------------------------------------
// The module's own resource of the given type ("WAVE", or "BITMAP" for a
// bitmap: its bytes are the device-independent bitmap without the file
// header) and numeric id. Returns the bytes and their count, or null when
// the module has no such resource. The bytes live as long as the module.
const unsigned char *PlatformFindResource(uintptr_t module, const char *type, uint32_t id,
                                          uint32_t *size);

// ---- Read-only file views ---------------------------------------------
struct PlatformFileView {
    const unsigned char *bytes; // null when not mapped
    uint32_t size;
    intptr_t file;
    intptr_t mapping;
};
// Opens an existing file for reading and maps all of it. Fails (false, view
// cleared) when the file cannot be opened or mapped, or is not a plain file
// (a pipe, a device or a folder is refused at once, without waiting on it);
// an empty file maps as zero bytes with a null pointer and succeeds.
bool PlatformMapFile(const char *path, PlatformFileView *view);
// Releases a view; a cleared view is left alone.
void PlatformUnmapFile(PlatformFileView *view);

// ---- Named shared-memory blocks ---------------------------------------
struct PlatformSharedBlock {
    unsigned char *bytes; // null when not mapped
    uint32_t size;        // what the mapped view holds
    intptr_t handle;      // the block's handle; on posix the creator's locked descriptor
    int created;          // this process created the block's name
    char name[64];
};
// Creates the named block of `size` bytes, zero-filled, or opens it when it
// already exists; maps it read/write. An existing block keeps its own size,
// which may be smaller than asked: `size` then tells what it holds. Fails
// (false, block cleared) when it can be neither created nor mapped.
bool PlatformOpenSharedBlock(const char *name, uint32_t size, PlatformSharedBlock *block);
// Creates a fresh named block of `size` bytes, zero-filled, and maps it
// read/write; never opens a block that someone holds. Fails (false, block
// cleared) when the name is held by a live block (another module's, or this
// module's own earlier one) or when the block cannot be made. The creator
// holds its block for as long as its view lasts. On posix a name that
// outlived the process that made it (a crash leaves it behind) is not held:
// it is removed and made afresh, while readers that still map the old block
// keep it. On Windows the system frees a dead process's blocks itself, and a
// name stays held while any reader still has the block open.
bool PlatformCreateSharedBlock(const char *name, uint32_t size, PlatformSharedBlock *block);
// Opens an existing named block only (as a second instrument would); fails
// when there is none.
bool PlatformAttachSharedBlock(const char *name, PlatformSharedBlock *block);
// Unmaps and closes. On posix the name of a block this process created is
// removed, so that a later block of the same name starts fresh.
void PlatformCloseSharedBlock(PlatformSharedBlock *block);

// ---- Directory search -------------------------------------------------
// Lists the files matching a pattern such as "NavData\FlightPlans\*.pln"
// (the extension matched in any letter case), names only, in sorted order.
// Folders, pipes and devices are not listed, nor (on posix) a name holding
// a backslash, which the gauges' paths take for a separator. A name longer than
// `longestName` characters is left out, never cut: a cut name would open
// another file. Fills at most `maxNames` names of PLATFORM_MAX_PATH bytes
// each and returns how many it filled; 0 when the folder cannot be read.
int PlatformListFiles(const char *pattern, char (*names)[PLATFORM_MAX_PATH], int maxNames,
                      size_t longestName = PLATFORM_MAX_PATH - 1);

// ---- Small text files -------------------------------------------------
// Reads a whole file into `buffer` (at most capacity - 1 bytes, then a zero).
// Returns the byte count, or -1 when the file cannot be opened or is not a
// plain file (a pipe or a device would block the caller; a folder holds no
// text).
int PlatformReadTextFile(const char *path, char *buffer, uint32_t capacity);
// Replaces a file's content: writes a temporary file beside it, under a name
// of this process's own, flushes it and renames it over the old one, so that
// a crash leaves either the old or the new content and two processes saving
// at once never write into one temporary file. Returns false when the file
// could not be written, or when `path` names something other than a plain
// file.
bool PlatformReplaceTextFile(const char *path, const char *text, uint32_t length);

// ---- Threads ----------------------------------------------------------
typedef int (*PlatformThreadRoutine)(void *argument);
// A slot for one thread, kept in static storage by its user.
struct PlatformThread {
    intptr_t handle;              // the system's thread object while one is held
    int held;                     // a thread was started and not yet released
    PlatformThreadRoutine routine;
    void *argument;
    std::atomic<int> finished;    // set by the thread itself as it ends
};
// Starts a thread in the slot. A thread that an earlier start left in the
// slot and that has ended is released first. Returns false when the slot
// still holds a running thread or the system refuses.
bool PlatformStartThread(PlatformThread *thread, PlatformThreadRoutine routine, void *argument);
// True while the thread last started in the slot has not ended.
bool PlatformThreadRunning(PlatformThread *thread);
// Waits until the slot's thread has ended, then releases it. An empty slot
// returns at once.
void PlatformJoinThread(PlatformThread *thread);

// ---- Time -------------------------------------------------------------
// The gauges' clock, in milliseconds of gauge time: the wall clock's
// monotonic time multiplied by the time scale, counted from the first use in
// the process. Deadlines below are read on this clock, so that a thread that
// paces itself as `start + k * step` keeps its pace at any scale: the
// overshoot of one wait is not added to the next.
double PlatformClock(void);
// Sleeps until PlatformClock() reaches `deadline`; returns at once when it
// has passed.
void PlatformSleepUntil(double deadline);
// Sleeps `ms` milliseconds of gauge time (divided by the time scale on the
// wall clock).
void PlatformSleep(uint32_t ms);
// Gives up the rest of this thread's time slice.
void PlatformYield(void);
// The time scale in use (1.0 unless GAUGE_TIME_SCALE says otherwise), read
// once from the environment.
double PlatformTimeScale(void);

// ---- Events -----------------------------------------------------------
// A wake-up signal that one thread waits on and any other raises. A raise
// with nobody waiting is kept until the next wait takes it; raises that
// come before a wait count as one. Kept in static storage by its user.
struct PlatformEvent {
    intptr_t handle;                  // win32: the event object
    alignas(8) unsigned char opaque[128]; // posix: its lock, condition and flag
    int ready;                        // created and not yet destroyed
};
#define PLATFORM_FOREVER (-1.0)
// Makes the event, not raised. False when the system refuses.
bool PlatformCreateEvent(PlatformEvent *event);
// Releases it; nobody may wait on it any more. A cleared event is left alone.
void PlatformDestroyEvent(PlatformEvent *event);
void PlatformRaiseEvent(PlatformEvent *event);
// Waits until the event is raised (true, the raise taken) or the clock
// reaches `deadline` (false); PLATFORM_FOREVER waits without end.
bool PlatformWaitEvent(PlatformEvent *event, double deadline);
