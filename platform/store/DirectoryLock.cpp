#include "platform/store/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace silkline {

namespace {

constexpr mode_t kFileMode = 0600;

bool IsPermissionError(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// The process that holds the flock on the file, as the kernel lists it: "1: FLOCK ADVISORY
// WRITE <pid> <major>:<minor>:<inode> 0 EOF", major and minor in hex. 0 when there is no such
// line (no /proc, or the holder is outside this process's view of process ids).
long KernelHolder(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return 0;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        if (line.find("->") != std::string::npos) continue;  // a waiter, not a holder
        char type[16] = {};
        char access[16] = {};
        long pid = 0;
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long inode = 0;
        if (std::sscanf(line.c_str(), "%*d: %15s %*s %15s %ld %x:%x:%lu", type, access, &pid,
                        &major, &minor, &inode) != 6) {
            continue;
        }
        if (std::string_view(type) == "FLOCK" && major == ::major(info.st_dev) &&
            minor == ::minor(info.st_dev) && inode == info.st_ino && pid > 0) {
            return pid;
        }
    }
    return 0;
}

long ReadHolder(int fd) {
    char text[32];
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return 0;
    long pid = 0;
    const auto [end, error] = std::from_chars(text, text + got, pid);
    if (error != std::errc() || end == text || pid <= 0) return 0;
    return pid;
}

}  // namespace

DirectoryLock::~DirectoryLock() {
    Release();
}

DirectoryLock::Result DirectoryLock::Acquire(const std::filesystem::path& directory) {
    Release();
    holder_ = 0;
    error_ = 0;
    const std::filesystem::path file = directory / kFileName;
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    bool writable = true;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, kFileMode);
    if (fd < 0 && IsPermissionError(errno)) {
        // flock works on a descriptor opened for reading, so a lock file that another user left
        // behind still keeps two games apart; it only cannot name this one.
        writable = false;
        fd = ::open(file.c_str(), O_RDONLY | kFlags);
    }
    if (fd < 0) {
        error_ = errno;
        return Result::Unavailable;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        // The holder writes its id only once it has the lock, so the file may still name the one
        // before it; the kernel's own table knows the holder from the moment it locked.
        if (error == EWOULDBLOCK) {
            holder_ = KernelHolder(fd);
            if (holder_ == 0) holder_ = ReadHolder(fd);
        }
        ::close(fd);
        if (error == EWOULDBLOCK) return Result::HeldByOther;
        error_ = error;
        return Result::Unavailable;
    }
    fd_ = fd;
    if (writable) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd_, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
        }
    }
    return Result::Acquired;
}

void DirectoryLock::Release() {
    if (fd_ < 0) return;
    // Closing the descriptor releases the lock. The file stays: removing it would let a third
    // process lock a new file of the same name while a second has just opened the old one and
    // is about to lock that.
    ::close(fd_);
    fd_ = -1;
}

}  // namespace silkline
