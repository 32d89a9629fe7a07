/*
 * Checks that one directory can have only one lock holder, whether the rival is another process or
 * another lock object in this one. A holder in another process is a WaitingChild that pauses
 * inside wait() with its lock still open, so the parent must see Waiting() before it tries the
 * directory itself. Each attempt is then judged by the result of Acquire together with what
 * Holder, Held or Error says afterwards.
 */
#include "platform/store/DirectoryLock.h"

#include "tests/platform/store/ChildProcess.h"
#include "tests/platform/store/StoreFiles.h"
#include "tests/support/platform/TempDirectory.h"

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
    WaitingChild child([&](const WaitingChild::Wait& wait) {
        DirectoryLock held;
        // When Acquire fails, the body returns without calling wait, the child exits and Waiting()
        // is false, so the assertion below stops the test.
        if (held.Acquire(directory.Path()) == DirectoryLock::Result::Acquired) wait();
    });
    ASSERT_TRUE(child.Waiting()) << "the child could not take the lock";

    DirectoryLock lock;
    const DirectoryLock::Result whileHeld = lock.Acquire(directory.Path());
    const long holder = lock.Holder();
    // Kill also waits for the child to end, by when the kernel has closed its descriptors, so the
    // second Acquire cannot race with a dying holder.
    child.Kill();
    EXPECT_EQ(whileHeld, DirectoryLock::Result::HeldByOther);
    EXPECT_EQ(holder, child.Pid());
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
    WaitingChild child([&](const WaitingChild::Wait& wait) {
        // The child locks the file but writes nothing, so 999999 stays in it and Holder cannot get
        // the right id from the contents.
        const int fd = ::open(file.c_str(), O_RDWR);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) wait();
    });
    ASSERT_TRUE(child.Waiting()) << "the child could not take the lock";

    DirectoryLock lock;
    const DirectoryLock::Result result = lock.Acquire(directory.Path());
    EXPECT_EQ(result, DirectoryLock::Result::HeldByOther);
    EXPECT_EQ(lock.Holder(), child.Pid());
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
