// nd_partner: a second instrument for the panel's tests. It opens a named
// shared block by name through the gauges' platform layer, as the navigation
// display instrument would from its own process, and reads or writes it.
//
//   nd_partner print NAME                   shm NAME <size> <bytes> | shm NAME missing
//   nd_partner write NAME OFFSET BYTES      write into an existing block
//   nd_partner await NAME OFFSET BYTES [MS] wait (default 10 s) until the block
//                                           exists and holds BYTES at OFFSET
//   nd_partner gone NAME [MS]               wait (default 10 s) until no block
//                                           of that name exists
//   nd_partner create NAME SIZE             create a fresh zero-filled block and
//                                           leave its name behind (a fixture); a
//                                           SIZE of 0 leaves a name that cannot
//                                           be mapped
//   nd_partner remove NAME                  remove a block's name
//
// BYTES are escaped as simhost prints them: \0, \r, \n, \\, \xNN; other
// bytes stand for themselves. Exit status 0 on success, 1 on failure with a
// reason on standard error.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "simhost/escape.h"
#include "platform/resource_table.h"

// The platform layer looks resources up in this table; the partner has none.
const PlatformResource PlatformResources[] = {{nullptr, 0, nullptr, 0}};

// The system name of a block, as the platform layer forms it: a leading
// slash and the run's GAUGE_SHM_PREFIX, if any.
static std::string block_path(const char *name)
{
    const char *prefix = getenv("GAUGE_SHM_PREFIX");
    return std::string("/") + (prefix != nullptr ? prefix : "") + name;
}

static void print_block(const char *name)
{
    PlatformSharedBlock block;
    if (!PlatformAttachSharedBlock(name, &block)) {
        printf("shm %s missing\n", name);
        return;
    }
    printf("shm %s %u %s", name, block.size, EscapeBytes(block.bytes, block.size).c_str());
    putchar('\n');
    PlatformCloseSharedBlock(&block);
}

static bool parse_count(const char *text, uint32_t *value)
{
    char *end = nullptr;
    unsigned long n = strtoul(text, &end, 0);
    if (end == text || *end != '\0' || n > 0x7FFFFFFFul)
        return false;
    *value = (uint32_t)n;
    return true;
}

static int fail(const char *reason, const char *name)
{
    fprintf(stderr, "nd_partner: %s: %s\n", name, reason);
    return 1;
}

// True when the block exists and holds `bytes` at `offset`.
static bool block_holds(const char *name, uint32_t offset, const std::string &bytes)
{
    PlatformSharedBlock block;
    if (!PlatformAttachSharedBlock(name, &block))
        return false;
    bool holds = offset <= block.size && bytes.size() <= block.size - offset &&
                 memcmp(block.bytes + offset, bytes.data(), bytes.size()) == 0;
    PlatformCloseSharedBlock(&block);
    return holds;
}

// A block that exists, mappable or not.
static bool block_exists(const char *name)
{
    std::string path = block_path(name);
    int fd = shm_open(path.c_str(), O_RDONLY, 0);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// Polls `done` until it holds or `timeout` ms of real time have passed,
// whatever time scale the gauges run at.
template <typename Condition> static bool wait_until(uint32_t timeout, Condition done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: nd_partner print|write|await|gone|create|remove NAME ...\n");
        return 2;
    }
    const char *command = argv[1];
    const char *name = argv[2];
    uint32_t offset = 0;
    std::string bytes;

    if (strcmp(command, "print") == 0 && argc == 3) {
        print_block(name);
        return 0;
    }
    if (strcmp(command, "remove") == 0 && argc == 3) {
        std::string path = block_path(name);
        shm_unlink(path.c_str());
        return 0;
    }
    if (strcmp(command, "create") == 0 && argc == 4) {
        uint32_t size = 0;
        if (!parse_count(argv[3], &size))
            return fail("bad size", name);
        std::string path = block_path(name);
        if (size == 0) {
            // An empty name: it exists, but no instrument can map it.
            int fd = shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
            if (fd < 0)
                return fail("cannot create a fresh block", name);
            close(fd);
            return 0;
        }
        PlatformSharedBlock block;
        if (block_holds(name, 0, "") || !PlatformOpenSharedBlock(name, size, &block))
            return fail("cannot create a fresh block", name);
        // Leave the name behind: the view goes with the process, the block
        // stays until `remove`.
        return 0;
    }
    if (strcmp(command, "gone") == 0 && (argc == 3 || argc == 4)) {
        uint32_t timeout = 10000;
        if (argc == 4 && !parse_count(argv[3], &timeout))
            return fail("bad timeout", name);
        if (wait_until(timeout, [&] { return !block_exists(name); }))
            return 0;
        return fail("timed out waiting for the block to go", name);
    }
    bool write = strcmp(command, "write") == 0 && argc == 5;
    bool await = strcmp(command, "await") == 0 && (argc == 5 || argc == 6);
    if (!write && !await) {
        fprintf(stderr, "nd_partner: unknown command or arguments: %s\n", command);
        return 2;
    }
    if (!parse_count(argv[3], &offset))
        return fail("bad offset", name);
    std::optional<std::string> unescaped = UnescapeBytes(argv[4]);
    if (!unescaped)
        return fail("bad escape in bytes", name);
    bytes = *unescaped;

    if (write) {
        PlatformSharedBlock block;
        if (!PlatformAttachSharedBlock(name, &block))
            return fail("no such block", name);
        bool fits = offset <= block.size && bytes.size() <= block.size - offset;
        if (fits)
            memcpy(block.bytes + offset, bytes.data(), bytes.size());
        PlatformCloseSharedBlock(&block);
        return fits ? 0 : fail("bytes run past the block's end", name);
    }

    uint32_t timeout = 10000;
    if (argc == 6 && !parse_count(argv[5], &timeout))
        return fail("bad timeout", name);
    if (wait_until(timeout, [&] { return block_holds(name, offset, bytes); }))
        return 0;
    print_block(name);
    return fail("timed out waiting for the bytes", name);
}
