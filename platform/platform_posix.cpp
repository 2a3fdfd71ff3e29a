// The platform layer on Linux: resources from the library's embedded table,
// mmap'd files, POSIX shared memory for named blocks, readdir, pthreads,
// events as a futex word with deadlines on the monotonic clock, and
// absolute clock_nanosleep; or the host's clock, threads and events when the host
// lends them (platform/host_clock.h). Owns no state beyond the time scale
// and the clock's origin, both read at first use.
#include "platform/platform.h"
#include "platform/fault.h"
#include "platform/host_clock.h"
#include "platform/resource_table.h"
#include "platform/time_scale.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

// Copies a simulator path, turning backslashes into slashes. A path too
// long for `out` is refused (false): a cut path would name another file.
static bool posix_path(const char *path, char *out, size_t capacity)
{
    size_t i = 0;
    for (; path[i] != '\0'; ++i) {
        if (i + 1 >= capacity)
            return false;
        out[i] = path[i] == '\\' ? '/' : path[i];
    }
    out[i] = '\0';
    return true;
}

// Opens a plain file for reading; anything else is refused at once. The
// open itself must not wait: opening a pipe for reading blocks until some
// writer comes, and the caller is the simulator's panel thread.
static int open_plain_file(const char *path)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

const unsigned char *PlatformFindResource(uintptr_t module, const char *type, uint32_t id,
                                          uint32_t *size)
{
    (void)module; // the table is compiled into this library
    for (const PlatformResource *r = PlatformResources; r->type != nullptr; ++r) {
        if (r->id == id && strcmp(r->type, type) == 0) {
            if (size != nullptr)
                *size = r->size;
            return r->bytes;
        }
    }
    return nullptr;
}

bool PlatformMapFile(const char *path, PlatformFileView *view)
{
    memset(view, 0, sizeof *view);
    if (PLATFORM_FAILS(MAP_FILE))
        return false;
    char local[PLATFORM_MAX_PATH * 2];
    if (!posix_path(path, local, sizeof local))
        return false;
    int fd = open_plain_file(local);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size > 0x7FFFFFFF) {
        close(fd);
        return false;
    }
    view->file = fd;
    view->mapping = 1; // the descriptor is held until the view is released
    view->size = (uint32_t)st.st_size;
    if (view->size == 0)
        return true;
    void *bytes = mmap(nullptr, view->size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (bytes == MAP_FAILED) {
        close(fd);
        memset(view, 0, sizeof *view);
        return false;
    }
    view->bytes = (const unsigned char *)bytes;
    return true;
}

void PlatformUnmapFile(PlatformFileView *view)
{
    if (view->bytes != nullptr)
        munmap((void *)view->bytes, view->size);
    if (view->mapping)
        close((int)view->file);
    memset(view, 0, sizeof *view);
}

// A prefix for every block name, read once from GAUGE_SHM_PREFIX (empty
// by default). Named blocks belong to the whole machine; a test run sets a
// prefix of its own so that two runs on one machine never share a block.
static const char *block_prefix(void)
{
    static const char *prefix = [] {
        const char *text = getenv("GAUGE_SHM_PREFIX");
        return text != nullptr && strlen(text) < 32 ? text : "";
    }();
    return prefix;
}

// Shared-memory names carry a leading slash on posix. A name too long for
// the block record is refused rather than cut into another block's name.
static bool block_path(const char *name, char *out, size_t capacity)
{
    if (strlen(name) >= sizeof(PlatformSharedBlock::name))
        return false;
    snprintf(out, capacity, "/%s%s", block_prefix(), name);
    return true;
}

// Maps `size` bytes of the block behind `fd` read/write into `block`.
static bool map_block(int fd, uint32_t size, PlatformSharedBlock *block)
{
    void *bytes = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (bytes == MAP_FAILED)
        return false;
    block->bytes = (unsigned char *)bytes;
    block->size = size;
    return true;
}

// True when the name `path` still names the block open as `fd`.
static bool name_is(const char *path, int fd)
{
    struct stat mine, named;
    int other = shm_open(path, O_RDONLY | O_CLOEXEC, 0);
    if (other < 0)
        return false;
    bool same = fstat(fd, &mine) == 0 && fstat(other, &named) == 0 &&
                mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
    close(other);
    return same;
}

// Creates a fresh block under `path`. Its creator keeps the descriptor, with
// an exclusive advisory lock on it, for as long as the block is held: that
// lock tells a live block from one whose creator died. The lock belongs to
// the open of the name (flock), not to the process, so that two modules of
// one process tell each other's blocks apart too.
enum CreateOutcome { CREATE_DONE, CREATE_EXISTS, CREATE_RETRY, CREATE_FAILED };

static CreateOutcome create_fresh(const char *path, uint32_t size, PlatformSharedBlock *block)
{
    int fd = shm_open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? CREATE_EXISTS : CREATE_FAILED;
    // Another creator may have taken the new name for a dead one's and
    // removed it before the lock was in place: then start again.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !name_is(path, fd)) {
        close(fd);
        return CREATE_RETRY;
    }
    if (size == 0 || ftruncate(fd, size) != 0 || !map_block(fd, size, block)) {
        shm_unlink(path);
        close(fd);
        return CREATE_FAILED;
    }
    block->handle = fd;
    block->created = 1;
    return CREATE_DONE;
}

// Removes the name `path` when the block it names was left behind: its
// creator holds the lock while it lives, so a name nobody locks belongs to a
// process that ended without letting go (a crash). The lock is taken before
// the name is checked again, so that only a name still naming the dead
// block goes. Returns false when the name is held.
static bool remove_if_left_behind(const char *path)
{
    int old = shm_open(path, O_RDONLY | O_CLOEXEC, 0);
    if (old < 0)
        return errno == ENOENT; // gone meanwhile: free again
    if (flock(old, LOCK_EX | LOCK_NB) != 0) {
        close(old);
        return false;
    }
    if (name_is(path, old))
        shm_unlink(path);
    close(old);
    return true;
}

// A fresh block `name` under `path`, in a few rounds: each retry follows
// another creator's move on the name. A name in use ends the rounds with
// CREATE_EXISTS, unless `freeLeftBehind` and it was left behind by a dead
// creator: then it is removed and made again.
static CreateOutcome create_rounds(const char *name, const char *path, uint32_t size, bool freeLeftBehind,
                                   PlatformSharedBlock *block)
{
    for (int round = 0; round < 4; ++round) {
        CreateOutcome outcome = create_fresh(path, size, block);
        if (outcome == CREATE_DONE) {
            snprintf(block->name, sizeof block->name, "%s", name);
            return CREATE_DONE;
        }
        if (outcome == CREATE_FAILED)
            return CREATE_FAILED;
        if (outcome == CREATE_EXISTS && !(freeLeftBehind && remove_if_left_behind(path)))
            return CREATE_EXISTS;
    }
    return CREATE_FAILED;
}

bool PlatformCreateSharedBlock(const char *name, uint32_t size, PlatformSharedBlock *block)
{
    memset(block, 0, sizeof *block);
    if (PLATFORM_FAILS(CREATE_BLOCK))
        return false;
    char path[112];
    if (size == 0 || !block_path(name, path, sizeof path))
        return false;
    if (create_rounds(name, path, size, true, block) == CREATE_DONE)
        return true;
    memset(block, 0, sizeof *block);
    return false;
}

bool PlatformOpenSharedBlock(const char *name, uint32_t size, PlatformSharedBlock *block)
{
    memset(block, 0, sizeof *block);
    if (PLATFORM_FAILS(OPEN_BLOCK))
        return false;
    char path[112];
    if (!block_path(name, path, sizeof path))
        return false;
    CreateOutcome outcome = create_rounds(name, path, size, false, block);
    if (outcome == CREATE_EXISTS)
        return PlatformAttachSharedBlock(name, block);
    return outcome == CREATE_DONE;
}

bool PlatformAttachSharedBlock(const char *name, PlatformSharedBlock *block)
{
    memset(block, 0, sizeof *block);
    if (PLATFORM_FAILS(ATTACH_BLOCK))
        return false;
    char path[112];
    if (!block_path(name, path, sizeof path))
        return false;
    int fd = shm_open(path, O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st;
    // An existing block keeps its own size; never map past what it holds.
    bool mapped = fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= 0x7FFFFFFF &&
                  map_block(fd, (uint32_t)st.st_size, block);
    close(fd);
    if (!mapped)
        return false;
    snprintf(block->name, sizeof block->name, "%s", name);
    return true;
}

void PlatformCloseSharedBlock(PlatformSharedBlock *block)
{
    if (block->bytes != nullptr)
        munmap(block->bytes, block->size);
    if (block->created) {
        // The name goes while the lock is still held, so that no other
        // creator mistakes it for a dead one's in between.
        char path[112];
        block_path(block->name, path, sizeof path);
        shm_unlink(path);
        close((int)block->handle);
    }
    memset(block, 0, sizeof *block);
}

int PlatformListFiles(const char *pattern, char (*names)[PLATFORM_MAX_PATH], int maxNames,
                      size_t longestName)
{
    if (PLATFORM_FAILS(LIST_FILES))
        return 0;
    char local[PLATFORM_MAX_PATH * 2];
    if (!posix_path(pattern, local, sizeof local))
        return 0;
    // Split "folder/*.ext" into the folder and the extension to match.
    char *slash = strrchr(local, '/');
    const char *mask = slash != nullptr ? slash + 1 : local;
    const char *folder = ".";
    if (slash != nullptr) {
        *slash = '\0';
        folder = local[0] != '\0' ? local : "/";
    }
    const char *extension = strchr(mask, '.');
    bool any = strcmp(mask, "*") == 0 || strcmp(mask, "*.*") == 0;
    DIR *dir = opendir(folder);
    if (dir == nullptr)
        return 0;
    // Keep the first names in sorted order, whatever order the folder gives
    // them in: insert each into the sorted list, dropping the last when full.
    int count = 0;
    for (;;) {
        struct dirent *entry = readdir(dir);
        if (entry == nullptr)
            break;
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        if (!any) {
            size_t n = strlen(name);
            size_t e = extension != nullptr ? strlen(extension) : 0;
            if (extension == nullptr || n < e || strcasecmp(name + n - e, extension) != 0)
                continue;
        }
        // Folders, pipes, devices and sockets are not plan files; a link or
        // an entry of unknown kind is listed, and its open decides.
        if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
            continue;
        size_t length = strlen(name);
        if (length >= PLATFORM_MAX_PATH || length > longestName || maxNames <= 0)
            continue; // a name the caller cannot use whole is not listed
        // The gauges write paths with backslashes, which become slashes
        // when a file opens: a name holding one would open another file
        // (or none), so it is not listed.
        if (strchr(name, '\\') != nullptr)
            continue;
        int at = count;
        while (at > 0 && strcmp(names[at - 1], name) > 0)
            --at;
        if (at >= maxNames)
            continue;
        int last = count < maxNames ? count : maxNames - 1;
        for (int i = last; i > at; --i)
            memcpy(names[i], names[i - 1], PLATFORM_MAX_PATH);
        snprintf(names[at], PLATFORM_MAX_PATH, "%s", name);
        if (count < maxNames)
            ++count;
    }
    closedir(dir);
    return count;
}

int PlatformReadTextFile(const char *path, char *buffer, uint32_t capacity)
{
    if (PLATFORM_FAILS(READ_TEXT))
        return -1;
    if (capacity == 0)
        return -1;
    char local[PLATFORM_MAX_PATH * 2];
    if (!posix_path(path, local, sizeof local))
        return -1;
    int fd = open_plain_file(local);
    if (fd < 0)
        return -1;
    size_t n = 0;
    while (n < capacity - 1) {
        ssize_t got = read(fd, buffer + n, capacity - 1 - n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        n += (size_t)got;
    }
    close(fd);
    buffer[n] = '\0';
    return (int)n;
}

bool PlatformReplaceTextFile(const char *path, const char *text, uint32_t length)
{
    if (PLATFORM_FAILS(REPLACE_TEXT))
        return false;
    char local[PLATFORM_MAX_PATH * 2];
    char temporary[PLATFORM_MAX_PATH * 2 + 32];
    if (!posix_path(path, local, sizeof local))
        return false;
    // Only a plain file is replaced: a folder, pipe or device of that name
    // is somebody else's.
    struct stat st;
    if (lstat(local, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return false;
    // The temporary name is this process's own: two processes saving at once
    // each write a whole file of their own and rename it in turn.
    snprintf(temporary, sizeof temporary, "%s.%ld.new", local, (long)getpid());
    unlink(temporary); // one this process left behind in an earlier life
    int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    for (uint32_t done = 0; ok && done < length;) {
        ssize_t put = write(fd, text + done, length - done);
        if (put < 0 && errno == EINTR)
            continue;
        ok = put > 0;
        if (ok)
            done += (uint32_t)put;
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temporary, local) != 0) {
        unlink(temporary);
        return false;
    }
    return true;
}

// The clock the host process lends its gauges (platform/host_clock.h), or
// null: the system's clock and threads. The name is looked up once; the
// host says at each call whether its clock is on.
static const PlatformHostClock *host_clock(void)
{
    static const PlatformHostClockLookup lookup =
        (PlatformHostClockLookup)dlsym(RTLD_DEFAULT, PLATFORM_HOST_CLOCK_EXPORT);
    return lookup != nullptr ? lookup() : nullptr;
}

static void *thread_main(void *argument)
{
    PlatformThread *thread = (PlatformThread *)argument;
    thread->routine(thread->argument);
    thread->finished.store(1);
    return nullptr;
}

static int host_thread_main(void *argument)
{
    thread_main(argument);
    return 0;
}

bool PlatformStartThread(PlatformThread *thread, PlatformThreadRoutine routine, void *argument)
{
    if (PLATFORM_FAILS(START_THREAD))
        return false;
    if (thread->held) {
        if (!thread->finished.load())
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
    pthread_t id;
    if (pthread_create(&id, nullptr, thread_main, thread) != 0)
        return false;
    thread->handle = (intptr_t)id;
    thread->held = 1;
    return true;
}

bool PlatformThreadRunning(PlatformThread *thread)
{
    return thread->held && !thread->finished.load();
}

void PlatformJoinThread(PlatformThread *thread)
{
    if (!thread->held)
        return;
    if (const PlatformHostClock *clock = host_clock())
        clock->joinThread(thread->handle);
    else
        pthread_join((pthread_t)thread->handle, nullptr);
    thread->held = 0;
    thread->handle = 0;
}

static double read_time_scale(void) { return TimeScaleFromText(getenv("GAUGE_TIME_SCALE")); }

double PlatformTimeScale(void)
{
    static const double scale = read_time_scale(); // read once, thread-safe
    return scale;
}

static int64_t monotonic_ns(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

static int64_t clock_origin(void)
{
    static const int64_t origin = monotonic_ns(); // the first use, thread-safe
    return origin;
}

double PlatformClock(void)
{
    if (const PlatformHostClock *clock = host_clock())
        return clock->now();
    int64_t origin = clock_origin();
    return (double)(monotonic_ns() - origin) / 1e6 * PlatformTimeScale();
}

// The monotonic time at which the clock reads `deadline`.
static struct timespec wall_deadline(double deadline)
{
    double ns = (double)clock_origin() + deadline / PlatformTimeScale() * 1e6;
    int64_t whole = ns < 9.2e18 ? (int64_t)ns : INT64_MAX / 2; // far deadlines held far
    struct timespec at;
    at.tv_sec = (time_t)(whole / 1000000000);
    at.tv_nsec = (long)(whole % 1000000000);
    return at;
}

void PlatformSleepUntil(double deadline)
{
    if (PLATFORM_FAILS(SLEEP))
        return;
    if (const PlatformHostClock *clock = host_clock()) {
        clock->sleepUntil(deadline);
        return;
    }
    struct timespec at = wall_deadline(deadline);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

void PlatformSleep(uint32_t ms) { PlatformSleepUntil(PlatformClock() + ms); }

void PlatformYield(void)
{
    if (const PlatformHostClock *clock = host_clock())
        clock->sleepUntil(clock->now());
    else
        sched_yield();
}

// ---- Events ------------------------------------------------------------

// An event is one word the raise sets and a wait takes, and a count of the
// threads asleep on it: a raise makes the system call that wakes a sleeper
// only when there is one, and a wait sleeps in the kernel (futex) on the
// word until it is raised or the deadline passes.
struct PosixEvent {
    std::atomic<int> raised;
    std::atomic<int> sleepers;
};
static_assert(sizeof(PosixEvent) <= sizeof(PlatformEvent::opaque), "event storage too small");
static_assert(alignof(PosixEvent) <= 8, "event storage under-aligned");

static PosixEvent *posix_event(PlatformEvent *event) { return (PosixEvent *)event->opaque; }

// Under the host's clock an event is the host's, its number kept in
// `handle`.
bool PlatformCreateEvent(PlatformEvent *event)
{
    if (PLATFORM_FAILS(CREATE_EVENT))
        return false;
    if (const PlatformHostClock *clock = host_clock()) {
        event->handle = clock->createEvent();
        event->ready = event->handle != 0;
        return event->ready != 0;
    }
    PosixEvent *e = new (event->opaque) PosixEvent;
    e->raised.store(0);
    e->sleepers.store(0);
    event->ready = 1;
    return true;
}

void PlatformDestroyEvent(PlatformEvent *event)
{
    if (!event->ready)
        return;
    if (const PlatformHostClock *clock = host_clock()) {
        clock->destroyEvent(event->handle);
        event->handle = 0;
        event->ready = 0;
        return;
    }
    posix_event(event)->~PosixEvent();
    event->ready = 0;
}

// Both sides use sequentially consistent order: the raise writes the word
// then reads the count, a sleeper writes the count then reads the word, so
// at least one of them sees the other and no raise is slept through.
void PlatformRaiseEvent(PlatformEvent *event)
{
    if (const PlatformHostClock *clock = host_clock()) {
        clock->raiseEvent(event->handle);
        return;
    }
    PosixEvent *e = posix_event(event);
    if (e->raised.exchange(1) == 0 && e->sleepers.load() > 0)
        syscall(SYS_futex, &e->raised, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

bool PlatformWaitEvent(PlatformEvent *event, double deadline)
{
    if (PLATFORM_FAILS(WAIT))
        return false; // as a wait cut short: the caller finds nothing raised
    if (const PlatformHostClock *clock = host_clock())
        return clock->waitEvent(event->handle, deadline) != 0;
    PosixEvent *e = posix_event(event);
    struct timespec at = {};
    if (deadline != PLATFORM_FOREVER)
        at = wall_deadline(deadline);
    for (;;) {
        if (e->raised.exchange(0) == 1)
            return true;
        if (deadline != PLATFORM_FOREVER && PlatformClock() >= deadline)
            return false;
        e->sleepers.fetch_add(1);
        // Sleeps only while the word is still 0, until the absolute
        // deadline on the monotonic clock.
        syscall(SYS_futex, &e->raised, FUTEX_WAIT_BITSET_PRIVATE, 0,
                deadline != PLATFORM_FOREVER ? &at : nullptr, nullptr, FUTEX_BITSET_MATCH_ANY);
        e->sleepers.fetch_sub(1);
    }
}
