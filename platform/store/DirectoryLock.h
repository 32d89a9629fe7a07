#pragma once

#include <filesystem>
#include <string_view>

namespace silkline {

// Claims a directory for one process at a time: an exclusive advisory lock (flock) on a lock file
// inside it, held for as long as the object lives. The kernel drops the lock when the process
// ends, however it ends, so a killed game never leaves a directory claimed. The holder writes its
// process id into the file, so that whoever finds the directory taken can say by whom.
class DirectoryLock {
public:
    static constexpr std::string_view kFileName = "instance.lock";

    enum class Result {
        Acquired,
        // Another open lock file holds it: another process, or another object of this one.
        HeldByOther,
        // The lock file cannot be opened or locked; Error() says why.
        Unavailable,
    };

    DirectoryLock() = default;
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // Never waits: a directory that is taken answers HeldByOther at once.
    Result Acquire(const std::filesystem::path& directory);
    void Release();

    bool Held() const { return fd_ >= 0; }
    // After HeldByOther: the holder's process id as the kernel's lock table gives it, else as
    // the holder wrote it into the file; 0 when neither says.
    long Holder() const { return holder_; }
    // After Unavailable: the errno of the failing call.
    int Error() const { return error_; }

private:
    int fd_ = -1;
    long holder_ = 0;
    int error_ = 0;
};

}  // namespace silkline
