// Private block names of a run, and the reclaiming of dead runs' blocks.
// No state.
#include "simhost/run_blocks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if !defined(_WIN32)
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

void UsePrivateBlockNames(const char *kind)
{
#if !defined(_WIN32)
    if (std::getenv("GAUGE_SHM_PREFIX") == nullptr) {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "%s%ld_", kind, (long)getpid());
        setenv("GAUGE_SHM_PREFIX", prefix, 1);
    }
#else
    (void)kind;
#endif
}

#if !defined(_WIN32)
namespace {

// The process number of a run's block name, or 0 when the name is no run's.
long run_of(const char *name)
{
    for (const char *kind : {"fly", "serve"}) {
        size_t n = std::strlen(kind);
        if (std::strncmp(name, kind, n) != 0)
            continue;
        char *end = nullptr;
        long pid = std::strtol(name + n, &end, 10);
        if (end != name + n && *end == '_' && pid > 0)
            return pid;
    }
    return 0;
}

// The block's creator holds an exclusive lock on it while it lives (the
// platform layer's rule): a block nobody locks was left behind. The name is
// removed only while this lock is held and still names the same block.
bool remove_left_behind(const std::string &path)
{
    int fd = shm_open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool removed = false;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        int again = shm_open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
        struct stat mine, named;
        if (again >= 0 && fstat(fd, &mine) == 0 && fstat(again, &named) == 0 && mine.st_ino == named.st_ino &&
            mine.st_dev == named.st_dev)
            removed = shm_unlink(path.c_str()) == 0;
        if (again >= 0)
            close(again);
    }
    close(fd);
    return removed;
}

} // namespace
#endif

int ReclaimDeadRunBlocks()
{
    int removed = 0;
#if !defined(_WIN32)
    DIR *dir = opendir("/dev/shm");
    if (dir == nullptr)
        return 0;
    while (dirent *entry = readdir(dir)) {
        long pid = run_of(entry->d_name);
        if (pid == 0 || pid == (long)getpid() || kill((pid_t)pid, 0) == 0 || errno != ESRCH)
            continue;
        if (remove_left_behind(std::string("/") + entry->d_name))
            ++removed;
    }
    closedir(dir);
#endif
    return removed;
}
