// The whole-file reader and writer on POSIX systems: open(2) with
// O_NONBLOCK and fstat(2) so that a FIFO or a device is told apart before
// anything waits on it; mkstemp-like temporaries made with O_EXCL beside
// the target, write(2) to the end, fsync(2), rename(2). No state but a
// counter that keeps two temporaries of one process apart.
#include "toolfile/whole_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace toolfile {

namespace {

// A file descriptor closed when it goes out of scope (unless released).
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
};

std::string system_reason(int error)
{
    return error != 0 ? std::strerror(error) : "the system refused it";
}

// Why a file of this kind is not read or replaced; empty for a regular
// file.
std::string kind_reason(mode_t mode)
{
    if (S_ISREG(mode))
        return std::string();
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISFIFO(mode))
        return "it is a FIFO (a named pipe), not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    return "it is not a regular file";
}

// Without this, a write past the file size limit (ulimit -f) kills the
// process with SIGXFSZ before it can remove its temporary; ignored, the
// write fails with EFBIG and is reported like a full disk.
void ignore_file_size_signal()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

bool write_all(int fd, std::string_view bytes, int *error)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += (size_t)n;
    }
    return true;
}

// A new file beside `path` that nobody else holds, opened for writing,
// with `mode`'s permissions (less the umask).
int make_temporary(const std::string &path, mode_t mode, std::string *temporary)
{
    static std::atomic<unsigned> counter{0};
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = folder + "." + base + ".tmp-" + std::to_string((long)getpid()) + "-" +
                     std::to_string(counter.fetch_add(1));
        int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Makes a rename in the folder of `path` last across a power cut, where
// the system allows it; a failure changes nothing already done.
void sync_folder(const std::string &path)
{
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool ReadWholeFile(const std::string &path, size_t limit, std::string *bytes, std::string *why)
{
    // The kind is asked before the open, so that no device is ever opened,
    // and again of the open file, which is what is read.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        *why = system_reason(errno);
        return false;
    }
    if (!(*why = kind_reason(info.st_mode)).empty())
        return false;
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0) {
        *why = system_reason(errno);
        return false;
    }
    if (::fstat(file.fd, &info) != 0) {
        *why = system_reason(errno);
        return false;
    }
    if (!(*why = kind_reason(info.st_mode)).empty())
        return false;
    if ((unsigned long long)info.st_size > limit) {
        *why = TooLargeReason(limit);
        return false;
    }
    bytes->clear();
    bytes->reserve((size_t)info.st_size);
    // Read to the end, which may come later than the size said when the
    // file grows meanwhile: the bound holds for what is read.
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(file.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *why = system_reason(errno);
            return false;
        }
        if (n == 0)
            break;
        if (bytes->size() + (size_t)n > limit) {
            *why = TooLargeReason(limit);
            return false;
        }
        bytes->append(chunk, (size_t)n);
    }
    why->clear();
    return true;
}

bool WriteWholeFile(const std::string &path, std::string_view bytes, std::string *why)
{
    ignore_file_size_signal();
    if (path.empty() || path.back() == '/') {
        *why = "it is a folder";
        return false;
    }
    // A file already there keeps its permissions; anything but a regular
    // file or a symbolic link (which is replaced, never followed) is left
    // alone.
    mode_t mode = 0666;
    bool replacing = false;
    struct stat target;
    if (::lstat(path.c_str(), &target) == 0) {
        if (S_ISREG(target.st_mode))
            mode = target.st_mode & 07777, replacing = true;
        else if (!S_ISLNK(target.st_mode)) {
            *why = kind_reason(target.st_mode);
            return false;
        }
    } else if (errno != ENOENT) {
        *why = system_reason(errno);
        return false;
    }

    std::string temporary;
    int fd = make_temporary(path, mode, &temporary);
    if (fd < 0) {
        *why = "cannot make a file in its folder: " + system_reason(errno);
        return false;
    }
    int error = 0;
    bool written = write_all(fd, bytes, &error);
    if (written && replacing && ::fchmod(fd, mode) != 0) // the umask must not narrow it
        error = errno, written = false;
    if (written && ::fsync(fd) != 0)
        error = errno, written = false;
    if (::close(fd) != 0 && written)
        error = errno, written = false;
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno, written = false;
    if (!written) {
        ::unlink(temporary.c_str());
        *why = system_reason(error);
        return false;
    }
    sync_folder(path);
    why->clear();
    return true;
}

} // namespace toolfile
