#include "platform/store/DirectoryLock.h"

#include "tests/platform/store/StoreFiles.h"
#include "tests/platform/store/TempDirectory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace silkline {
namespace {

TEST(DirectoryLockTest, AnotherProcessIsRefusedAndToldTheHolderUntilTheHolderIsKilled) {
    TempDirectory directory;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        DirectoryLock lock;
        if (lock.Acquire(directory.Path()) != DirectoryLock::Result::Acquired) ::_exit(2);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    const ssize_t got = ::read(ready[0], &byte, 1);
    ::close(ready[0]);

    DirectoryLock lock;
    const DirectoryLock::Result whileHeld = lock.Acquire(directory.Path());
    const long holder = lock.Holder();
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1) << "the child could not take the lock, status " << status;
    EXPECT_EQ(whileHeld, DirectoryLock::Result::HeldByOther);
    EXPECT_EQ(holder, child);
    EXPECT_FALSE(lock.Held());

    // The kernel let go of the killed holder's lock; its stale process id is overwritten.
    EXPECT_EQ(lock.Acquire(directory.Path()), DirectoryLock::Result::Acquired);
    EXPECT_EQ(ReadBytes(directory.Path() / DirectoryLock::kFileName),
              std::to_string(::getpid()) + "\n");
}

// A holder writes its id only after it has the lock, so for a moment the file still names the
// process before it; whoever finds the directory taken then must not blame that one.
TEST(DirectoryLockTest, TheHolderIsNamedBeforeItHasWrittenItsId) {
    TempDirectory directory;
    const std::filesystem::path file = directory.Path() / DirectoryLock::kFileName;
    WriteBytes(file, "999999\n");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        const int fd = ::open(file.c_str(), O_RDWR);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(2);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    const ssize_t got = ::read(ready[0], &byte, 1);
    ::close(ready[0]);

    DirectoryLock lock;
    const DirectoryLock::Result result = lock.Acquire(directory.Path());
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1) << "the child could not take the lock, status " << status;
    EXPECT_EQ(result, DirectoryLock::Result::HeldByOther);
    EXPECT_EQ(lock.Holder(), child);
}

TEST(DirectoryLockTest, OneHolderAtATimeWithinAProcessToo) {
    TempDirectory directory;
    DirectoryLock first;
    DirectoryLock second;
    ASSERT_EQ(first.Acquire(directory.Path()), DirectoryLock::Result::Acquired);
    EXPECT_EQ(second.Acquire(directory.Path()), DirectoryLock::Result::HeldByOther);
    EXPECT_EQ(second.Holder(), ::getpid());
    first.Release();
    EXPECT_EQ(second.Acquire(directory.Path()), DirectoryLock::Result::Acquired);
    EXPECT_TRUE(second.Held());
}

TEST(DirectoryLockTest, AMissingDirectoryIsUnavailable) {
    TempDirectory directory;
    DirectoryLock lock;
    EXPECT_EQ(lock.Acquire(directory.Path() / "missing"), DirectoryLock::Result::Unavailable);
    EXPECT_EQ(lock.Error(), ENOENT);
    EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace silkline
