// The platform layer on Windows: the module's own resources through its
// handle, read-only file mappings, named blocks backed by the paging file,
// FindFirstFileA directory search, small text files replaced through a
// temporary file, CreateThread threads, the performance counter as the
// clock, and auto-reset event objects; or the host's clock, threads and
// events when the host lends them (platform/host_clock.h). Owns no state
// beyond the time scale and the clock's origin, read at first use.
//
// Contents: resources; file views; named blocks; directory search; text
// files; threads; time; events.
#if defined(_WIN32)

#include "platform/platform.h"
#include "platform/host_clock.h"
#include "platform/time_scale.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Copies text into a fixed field, cut to fit; always terminated.
static void copy_cut(char *dest, size_t capacity, const char *source)
{
    size_t n = 0;
    for (; n + 1 < capacity && source[n] != '\0'; ++n)
        dest[n] = source[n];
    dest[n] = '\0';
}

// ---- Resources ----------------------------------------------------------

const unsigned char *PlatformFindResource(uintptr_t module, const char *type, uint32_t id,
                                          uint32_t *size)
{
    // A numeric resource name is a 16-bit value passed in place of a string
    // pointer; anything wider would be taken for an address.
    if (type == nullptr || id == 0 || id > 0xFFFF)
        return nullptr;
    LPCSTR kind = strcmp(type, "BITMAP") == 0 ? (LPCSTR)RT_BITMAP : type;
    HMODULE handle = (HMODULE)module;
    HRSRC info = FindResourceA(handle, MAKEINTRESOURCEA(id), kind);
    if (info == nullptr)
        return nullptr;
    HGLOBAL loaded = LoadResource(handle, info);
    if (loaded == nullptr)
        return nullptr;
    const unsigned char *bytes = (const unsigned char *)LockResource(loaded);
    if (bytes == nullptr)
        return nullptr;
    if (size != nullptr)
        *size = (uint32_t)SizeofResource(handle, info);
    return bytes;
}

// ---- Read-only file views ------------------------------------------------

// Opens a plain file on disk for reading; a device or pipe (a name such as
// "CON" or "\\.\pipe\x") is refused at once, and a folder does not open.
static HANDLE open_plain_file(const char *path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE && GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

bool PlatformMapFile(const char *path, PlatformFileView *view)
{
    memset(view, 0, sizeof *view);
    HANDLE file = open_plain_file(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER length;
    if (!GetFileSizeEx(file, &length) || length.QuadPart < 0 || length.QuadPart > 0x7FFFFFFF) {
        CloseHandle(file);
        return false;
    }
    // Windows cannot map an empty file; it is a file of zero bytes all the same.
    if (length.QuadPart == 0) {
        CloseHandle(file);
        return true;
    }
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    // The mapping keeps the file open; the file handle is not needed past here.
    CloseHandle(file);
    if (mapping == nullptr)
        return false;
    void *bytes = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    if (bytes == nullptr) {
        CloseHandle(mapping);
        return false;
    }
    view->bytes = (const unsigned char *)bytes;
    view->size = (uint32_t)length.QuadPart;
    view->mapping = (intptr_t)mapping;
    return true;
}

void PlatformUnmapFile(PlatformFileView *view)
{
    if (view->bytes != nullptr)
        UnmapViewOfFile(view->bytes);
    if (view->mapping != 0)
        CloseHandle((HANDLE)view->mapping);
    if (view->file != 0)
        CloseHandle((HANDLE)view->file);
    memset(view, 0, sizeof *view);
}

// ---- Named shared-memory blocks ------------------------------------------

// How many bytes a view of a block really holds. Windows rounds a paging-file
// block up to whole pages and keeps no other size: the view reaches to the
// end of its region, never further.
static uint32_t view_size(const void *bytes)
{
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(bytes, &info, sizeof info) != sizeof info || info.BaseAddress != bytes)
        return 0;
    return info.RegionSize > 0x7FFFFFFF ? 0x7FFFFFFF : (uint32_t)info.RegionSize;
}

// The exact size of a block is known only to the module that created it. It
// records that size in the process environment under the block's name, so
// that another module of the same process (the host showing a gauge's block)
// sees the block as long as it was made, as on other systems; a reader in
// another process sees whole pages. Names that cannot form a variable are
// not recorded.
static bool size_variable(const char *name, char *out, size_t capacity)
{
    static const char prefix[] = "GAUGE_BLOCK_SIZE_";
    size_t n = strlen(name);
    // A name longer than the block record keeps could not be forgotten again.
    if (n == 0 || n >= sizeof(PlatformSharedBlock::name) || strchr(name, '=') != nullptr ||
        sizeof prefix + n > capacity)
        return false;
    memcpy(out, prefix, sizeof prefix - 1);
    memcpy(out + sizeof prefix - 1, name, n + 1);
    return true;
}

static void record_size(const char *name, uint32_t size)
{
    char variable[96];
    char value[16];
    if (!size_variable(name, variable, sizeof variable))
        return;
    snprintf(value, sizeof value, "%lu", (unsigned long)size);
    SetEnvironmentVariableA(variable, value);
}

static void forget_size(const char *name)
{
    char variable[96];
    if (size_variable(name, variable, sizeof variable))
        SetEnvironmentVariableA(variable, nullptr);
}

// The recorded size of a block, if any and if it fits in what the view holds.
static uint32_t recorded_size(const char *name, uint32_t held)
{
    char variable[96];
    char value[16];
    if (!size_variable(name, variable, sizeof variable))
        return held;
    DWORD n = GetEnvironmentVariableA(variable, value, sizeof value);
    if (n == 0 || n >= sizeof value)
        return held;
    unsigned long size = strtoul(value, nullptr, 10);
    return size > 0 && size <= held ? (uint32_t)size : held;
}

// Maps all of a block read/write into `block`; closes the handle on failure.
static bool map_block(HANDLE handle, const char *name, PlatformSharedBlock *block)
{
    void *bytes = MapViewOfFile(handle, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    uint32_t size = bytes != nullptr ? view_size(bytes) : 0;
    if (size == 0) {
        if (bytes != nullptr)
            UnmapViewOfFile(bytes);
        CloseHandle(handle);
        return false;
    }
    block->bytes = (unsigned char *)bytes;
    block->size = recorded_size(name, size);
    block->handle = (intptr_t)handle;
    copy_cut(block->name, sizeof block->name, name);
    return true;
}

// The block `name` of `size` bytes, made fresh; or, when `shareHeld`, the
// one somebody already holds under that name, at its own size. Somebody
// else's block is never shared otherwise. (A block whose holders all ended
// is gone with them; the system keeps no name behind.)
static bool make_block(const char *name, uint32_t size, bool shareHeld, PlatformSharedBlock *block)
{
    memset(block, 0, sizeof *block);
    if (name == nullptr || size == 0 || size > 0x7FFFFFFF)
        return false;
    HANDLE handle = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
    if (handle == nullptr)
        return false;
    bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    if (existed && !shareHeld) {
        CloseHandle(handle);
        return false;
    }
    if (!existed)
        record_size(name, size);
    if (!map_block(handle, name, block)) {
        if (!existed)
            forget_size(name);
        return false;
    }
    if (!existed) {
        block->size = size; // a fresh block holds what was asked
        block->created = 1;
    }
    return true;
}

bool PlatformOpenSharedBlock(const char *name, uint32_t size, PlatformSharedBlock *block)
{
    return make_block(name, size, true, block);
}

bool PlatformCreateSharedBlock(const char *name, uint32_t size, PlatformSharedBlock *block)
{
    return make_block(name, size, false, block);
}

bool PlatformAttachSharedBlock(const char *name, PlatformSharedBlock *block)
{
    memset(block, 0, sizeof *block);
    if (name == nullptr)
        return false;
    HANDLE handle = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
    if (handle == nullptr)
        return false;
    return map_block(handle, name, block);
}

void PlatformCloseSharedBlock(PlatformSharedBlock *block)
{
    if (block->created)
        forget_size(block->name);
    if (block->bytes != nullptr)
        UnmapViewOfFile(block->bytes);
    if (block->handle != 0)
        CloseHandle((HANDLE)block->handle);
    memset(block, 0, sizeof *block);
}

// ---- Directory search ----------------------------------------------------

// True when `name` ends in `extension` (".pln"), compared in any letter case.
// The system's own match also takes 8.3 short names into account, so that
// "*.pln" would find "a.plnx" too; this check keeps to the long name.
static bool has_extension(const char *name, const char *extension)
{
    size_t n = strlen(name);
    size_t e = strlen(extension);
    return n >= e && _stricmp(name + n - e, extension) == 0;
}

// Puts `name` into the sorted list `names` of `count` entries, keeping only
// the first `maxNames` in byte order. Returns the new count.
static int insert_sorted(char (*names)[PLATFORM_MAX_PATH], int count, int maxNames, const char *name)
{
    int at = count;
    while (at > 0 && strcmp(names[at - 1], name) > 0)
        --at;
    if (at >= maxNames)
        return count;
    int last = count < maxNames ? count : maxNames - 1;
    for (int i = last; i > at; --i)
        memcpy(names[i], names[i - 1], PLATFORM_MAX_PATH);
    copy_cut(names[at], PLATFORM_MAX_PATH, name);
    return count < maxNames ? count + 1 : count;
}

int PlatformListFiles(const char *pattern, char (*names)[PLATFORM_MAX_PATH], int maxNames,
                      size_t longestName)
{
    if (pattern == nullptr || maxNames <= 0)
        return 0;
    const char *slash = strrchr(pattern, '\\');
    const char *forward = strrchr(pattern, '/');
    if (forward != nullptr && (slash == nullptr || forward > slash))
        slash = forward;
    const char *mask = slash != nullptr ? slash + 1 : pattern;
    const char *extension = strchr(mask, '.');
    bool any = strcmp(mask, "*") == 0 || strcmp(mask, "*.*") == 0;
    if (!any && extension == nullptr)
        return 0;

    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do {
        const char *name = found.cFileName;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        if (!any && !has_extension(name, extension))
            continue;
        // Folders are not plan files; a name the caller cannot use whole is
        // left out rather than cut into another file's name.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || strlen(name) > longestName)
            continue;
        count = insert_sorted(names, count, maxNames, name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

// ---- Small text files ----------------------------------------------------

int PlatformReadTextFile(const char *path, char *buffer, uint32_t capacity)
{
    if (capacity == 0)
        return -1;
    HANDLE file = open_plain_file(path);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    uint32_t total = 0;
    while (total < capacity - 1) {
        DWORD got = 0;
        if (!ReadFile(file, buffer + total, capacity - 1 - total, &got, nullptr) || got == 0)
            break;
        total += got;
    }
    CloseHandle(file);
    buffer[total] = '\0';
    return (int)total;
}

bool PlatformReplaceTextFile(const char *path, const char *text, uint32_t length)
{
    // A path too long for its temporary name is refused, never cut: a cut
    // name would write some other file. The temporary name is this
    // process's own, so that two processes saving at once never write into
    // one temporary file.
    char temporary[PLATFORM_MAX_PATH + 32];
    size_t n = strlen(path);
    if (n == 0 || n + 24 > sizeof temporary)
        return false;
    snprintf(temporary, sizeof temporary, "%s.%lu.new", path, (unsigned long)GetCurrentProcessId());
    // Only a plain file is replaced: a folder of that name is somebody else's.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;

    HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = length == 0 || (WriteFile(file, text, length, &written, nullptr) && written == length);
    ok = FlushFileBuffers(file) && ok;
    ok = CloseHandle(file) && ok;
    if (!ok || !MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temporary);
        return false;
    }
    return true;
}

// ---- Threads ---------------------------------------------------------------

// The clock the host process lends its gauges (platform/host_clock.h), or
// null: the system's clock and threads. The simulator's program exports no
// such name. The name is looked up once; the host says at each call
// whether its clock is on.
static const PlatformHostClock *host_clock(void)
{
    static const PlatformHostClockLookup lookup = (PlatformHostClockLookup)(void (*)(void))GetProcAddress(
        GetModuleHandleA(nullptr), PLATFORM_HOST_CLOCK_EXPORT);
    return lookup != nullptr ? lookup() : nullptr;
}

// Runs the slot's routine. The thread's exit code is always 0, never the
// routine's result: a result equal to STILL_ACTIVE (259) would make an ended
// thread look as if it still ran.
static DWORD WINAPI thread_main(LPVOID argument)
{
    PlatformThread *thread = (PlatformThread *)argument;
    thread->routine(thread->argument);
    thread->finished.store(1);
    return 0;
}

static int host_thread_main(void *argument)
{
    thread_main(argument);
    return 0;
}

static bool thread_alive(PlatformThread *thread)
{
    if (host_clock() != nullptr)
        return !thread->finished.load();
    DWORD code = 0;
    if (!GetExitCodeThread((HANDLE)thread->handle, &code))
        return false;
    return code == STILL_ACTIVE;
}

bool PlatformStartThread(PlatformThread *thread, PlatformThreadRoutine routine, void *argument)
{
    if (thread->held) {
        if (thread_alive(thread))
            return false;
        PlatformJoinThread(thread); // releases the ended thread first
    }
    thread->routine = routine;
    thread->argument = argument;
    thread->finished.store(0);
    if (const PlatformHostClock *clock = host_clock()) {
        thread->handle = clock->startThread(host_thread_main, thread);
        if (thread->handle == 0)
            return false;
        thread->held = 1;
        return true;
    }
    HANDLE handle = CreateThread(nullptr, 0, thread_main, thread, 0, nullptr);
    if (handle == nullptr)
        return false;
    thread->handle = (intptr_t)handle;
    thread->held = 1;
    return true;
}

bool PlatformThreadRunning(PlatformThread *thread)
{
    return thread->held && thread_alive(thread);
}

void PlatformJoinThread(PlatformThread *thread)
{
    if (!thread->held)
        return;
    if (const PlatformHostClock *clock = host_clock()) {
        clock->joinThread(thread->handle);
    } else {
        WaitForSingleObject((HANDLE)thread->handle, INFINITE);
        CloseHandle((HANDLE)thread->handle);
    }
    thread->held = 0;
    thread->handle = 0;
}

// ---- Time --------------------------------------------------------------------

// Read through the process environment rather than the C runtime's copy, so
// that a value the host set after start-up is seen as well.
static double read_time_scale(void)
{
    char text[64];
    DWORD n = GetEnvironmentVariableA("GAUGE_TIME_SCALE", text, sizeof text);
    if (n == 0 || n >= sizeof text)
        return 1.0;
    return TimeScaleFromText(text);
}

double PlatformTimeScale(void)
{
    static const double scale = read_time_scale(); // read once, thread-safe
    return scale;
}

static double counter_frequency(void)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (double)frequency.QuadPart;
}

static LONGLONG counter_now(void)
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double PlatformClock(void)
{
    if (const PlatformHostClock *clock = host_clock())
        return clock->now();
    static const double frequency = counter_frequency();
    static const LONGLONG origin = counter_now(); // the first use, thread-safe
    return (double)(counter_now() - origin) * 1000.0 / frequency * PlatformTimeScale();
}

// Waits for `handle` (or only for time, when it is null) until the clock
// reaches `deadline`. The system waits in whole milliseconds only, and a
// wait may end a little late: the whole milliseconds left are waited, then
// the last fraction of one is spun out on the clock (yielding the processor
// instead could lose it for a whole time slice on a busy machine). No scaled
// step is cut to whole milliseconds, and no error adds up from one step to
// the next. True when the handle was signalled.
static bool wait_until(HANDLE handle, double deadline)
{
    for (;;) {
        double left = deadline == PLATFORM_FOREVER
                          ? (double)INFINITE
                          : (deadline - PlatformClock()) / PlatformTimeScale();
        if (left <= 0.0)
            return handle != nullptr && WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
        if (left < 1.0) {
            // The handle is looked at once, then only the clock: under Wine
            // every look at a handle is a round trip to another process.
            if (handle != nullptr && WaitForSingleObject(handle, 0) == WAIT_OBJECT_0)
                return true;
            while (PlatformClock() < deadline)
                YieldProcessor();
            return false;
        }
        DWORD ms = left >= 4294967294.0 ? 4294967294u : (DWORD)left;
        if (deadline == PLATFORM_FOREVER)
            ms = INFINITE;
        if (handle == nullptr)
            Sleep(ms);
        else if (WaitForSingleObject(handle, ms) == WAIT_OBJECT_0)
            return true;
    }
}

void PlatformSleepUntil(double deadline)
{
    if (const PlatformHostClock *clock = host_clock()) {
        if (deadline != PLATFORM_FOREVER)
            clock->sleepUntil(deadline);
        return;
    }
    if (deadline != PLATFORM_FOREVER)
        wait_until(nullptr, deadline);
}

void PlatformSleep(uint32_t ms) { PlatformSleepUntil(PlatformClock() + ms); }

void PlatformYield(void)
{
    if (const PlatformHostClock *clock = host_clock())
        clock->sleepUntil(clock->now());
    else
        SwitchToThread();
}

// ---- Events ------------------------------------------------------------------

// Under the host's clock an event is the host's, its number kept in
// `handle`.
bool PlatformCreateEvent(PlatformEvent *event)
{
    if (const PlatformHostClock *clock = host_clock()) {
        event->handle = clock->createEvent();
        event->ready = event->handle != 0;
        return event->ready != 0;
    }
    HANDLE handle = CreateEventA(nullptr, FALSE, FALSE, nullptr); // auto-reset, not raised
    if (handle == nullptr)
        return false;
    event->handle = (intptr_t)handle;
    event->ready = 1;
    return true;
}

void PlatformDestroyEvent(PlatformEvent *event)
{
    if (!event->ready)
        return;
    if (const PlatformHostClock *clock = host_clock())
        clock->destroyEvent(event->handle);
    else
        CloseHandle((HANDLE)event->handle);
    event->handle = 0;
    event->ready = 0;
}

void PlatformRaiseEvent(PlatformEvent *event)
{
    if (const PlatformHostClock *clock = host_clock())
        clock->raiseEvent(event->handle);
    else
        SetEvent((HANDLE)event->handle);
}

bool PlatformWaitEvent(PlatformEvent *event, double deadline)
{
    if (const PlatformHostClock *clock = host_clock())
        return clock->waitEvent(event->handle, deadline) != 0;
    return wait_until((HANDLE)event->handle, deadline);
}

#endif
