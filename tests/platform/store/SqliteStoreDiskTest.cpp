/*
 * Runs the settings store on tmpfs disks so small that space runs short, and checks what it saves,
 * how much it takes and what it logs. OnDisk forks a child, mounts the disk over disk_ there and
 * runs the test body on it. Files and captured logs stay in that child, so a body turns whatever
 * it wants checked into text lines, and the parent makes its assertions on those. The parent must
 * ask Skipped first, because a failed mount comes back as a line too.
 */
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/ChildProcess.h"
#include "tests/support/platform/TempDirectory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace silkline {
namespace {

namespace fs = std::filesystem;

// A store on a small disk of its own: a tmpfs of that many KiB, mounted in a child process's
// own mount namespace, so that it goes with the child however the test ends. Mounting needs
// root, as CI has; elsewhere the tests say so and skip.
class SqliteStoreDiskTest : public testing::Test {
protected:
    std::vector<std::string> OnDisk(size_t kib,
                                    const std::function<std::vector<std::string>()>& body) {
        return RunInChild(body, [&](std::string& failure) {
            const std::string size = "size=" + std::to_string(kib) + "k,mode=0700";
            // The order matters. The child first gets its own mount namespace, then makes every
            // mount in it private, and only then mounts the tmpfs; with shared propagation still
            // on, the new mount would also appear in the parent's namespace.
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", disk_.Path().c_str(), "tmpfs", 0, size.c_str()) != 0) {
                // The "skip:" prefix is what Skipped looks for; RunInChild returns this line
                // without running the body.
                failure = "skip: cannot mount a tmpfs here";
                return false;
            }
            return true;
        });
    }

    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk (a tmpfs) needs root";
    }

    // Counts the blocks open to unprivileged users, in units of the fragment size. The -1 on
    // failure is never above a `leave` of 0 or more, so it also ends the loop in Fill.
    static int64_t FreeBytes(const fs::path& path) {
        struct statvfs info {};
        if (::statvfs(path.c_str(), &info) != 0) return -1;
        return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
    }

    // Takes free space until `leave` bytes are left, or all of it.
    static void Fill(const fs::path& file, int64_t leave) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        std::array<char, 4096> block{};
        for (;;) {
            const int64_t free = FreeBytes(file.parent_path());
            if (free <= leave) break;
            // The last write is cut to what is still to be taken: with 1000 bytes above `leave` it
            // asks for 1000, not 4096.
            const size_t size = static_cast<size_t>(std::min<int64_t>(free - leave, block.size()));
            if (::write(fd, block.data(), size) <= 0) break;
        }
        ::close(fd);
    }

    // The same path names different places: in the child it lies on the tmpfs, in the parent in
    // the bare directory beneath. The parent therefore uses it only for the text of expected
    // messages.
    fs::path File() const { return disk_.Path() / SqliteStore::kFileName; }

    TempDirectory disk_;
};

// Skipping has to happen in the parent, since a GTEST_SKIP in the child would be lost with it.
bool Skipped(const std::vector<std::string>& lines) {
    return !lines.empty() && lines.front().starts_with("skip:");
}

// A disk of 256 KiB has room for the settings, not for a megabyte reserved ahead in the WAL.
TEST_F(SqliteStoreDiskTest, AFreshStoreOnATinyDiskKeepsEveryRun) {
    // All three runs share one child, because the disk and the store on it vanish when the child
    // exits.
    const std::vector<std::string> report = OnDisk(256, [&] {
        std::vector<std::string> lines;
        for (int run = 1; run <= 3; ++run) {
            LogCapture log;
            {
                SqliteStore store(File());
                // A missing "runs" reads as 0, so the first run reports 1. If a run were not
                // saved, the next would report the same number again.
                const int32_t runs = store.GetInt("runs") + 1;
                store.SetInt("runs", runs);
                for (int i = 0; i < 20; ++i)
                    store.SetString("item." + std::to_string(i), std::string(40, 'a' + i % 26));
                lines.push_back("run " + std::to_string(runs));
            }
            // Read after the store is destroyed, so errors logged while it closes are reported as
            // well.
            for (const std::string& text : log.Texts(LogLevel::Error))
                lines.push_back("error: " + text);
        }
        return lines;
    });
    if (Skipped(report)) GTEST_SKIP() << report.front();
    EXPECT_EQ(report, (std::vector<std::string>{"run 1", "run 2", "run 3"}));
}

// 900 KiB free on a 4 MiB disk: the store takes what its settings need, nothing ahead.
TEST_F(SqliteStoreDiskTest, ANearlyFullDiskKeepsItsFreeSpaceForOthers) {
    const std::vector<std::string> report = OnDisk(4096, [&] {
        Fill(disk_.Path() / "other program", 900 * 1024);
        const int64_t before = FreeBytes(disk_.Path());
        LogCapture log;
        SqliteStore store(File());
        for (int i = 0; i < 10; ++i)
            store.SetInt("coins", i);
        store.Flush();
        // Measured while the store is still open, so files it keeps beside the database count too.
        const int64_t taken = before - FreeBytes(disk_.Path());
        std::vector<std::string> lines = {
            "open: " + std::to_string(store.IsOpen()),
            "took under 200 KiB: " + std::to_string(taken < 200 * 1024)};
        // Takes every level, not only errors: the three lines expected below mean exactly one
        // message was logged.
        for (const std::string& text : log.Texts())
            lines.push_back("log: " + text);
        return lines;
    });
    if (Skipped(report)) GTEST_SKIP() << report.front();
    ASSERT_EQ(report.size(), 3u) << ::testing::PrintToString(report);
    EXPECT_EQ(report[0], "open: 1");
    EXPECT_EQ(report[1], "took under 200 KiB: 1");
    EXPECT_TRUE(report[2].starts_with("log: Settings store keeps no room ahead in " +
                                      File().string() + "-wal: its disk has "))
        << report[2];
}

// A store that cannot be opened for writing on a full disk is still read.
TEST_F(SqliteStoreDiskTest, AnIntactStoreOnAFullDiskIsReadAndPlayedInMemory) {
    const std::vector<std::string> report = OnDisk(1024, [&] {
        {
            // This store is closed before the disk is filled, so its values are written while
            // there is room.
            SqliteStore store(File());
            store.SetInt("shopcurrency", 2505);
            store.SetString("timebaseditem_0", "-8584550436854775808");
        }
        Fill(disk_.Path() / "other program", 0);
        LogCapture log;
        SqliteStore store(File());
        std::vector<std::string> lines = {
            "read only: " + std::to_string(store.GetState() == SqliteStore::State::ReadOnly),
            "coins: " + std::to_string(store.GetInt("shopcurrency", -1)),
            "stamp: " + store.GetString("timebaseditem_0", "none"),
        };
        store.SetInt("shopcurrency", 2600);
        lines.push_back("after a set: " + std::to_string(store.GetInt("shopcurrency")));
        for (const std::string& text : log.Texts())
            lines.push_back("log: " + text);
        return lines;
    });
    if (Skipped(report)) GTEST_SKIP() << report.front();
    // Four lines from the body and one from the log: the set that could not be saved added no
    // message of its own.
    ASSERT_EQ(report.size(), 5u) << ::testing::PrintToString(report);
    EXPECT_EQ(report[0], "read only: 1");
    EXPECT_EQ(report[1], "coins: 2505");
    EXPECT_EQ(report[2], "stamp: -8584550436854775808");
    EXPECT_EQ(report[3], "after a set: 2600");
    EXPECT_TRUE(report[4].starts_with("log: Settings store cannot write " + File().string()))
        << report[4];
    EXPECT_NE(report[4].find("its settings are read but kept in memory only, so nothing is saved "
                             "this session. To fix it, free some space on its disk (0 KiB are "
                             "free), or choose another data directory with --data-dir"),
              std::string::npos)
        << report[4];
}

}  // namespace
}  // namespace silkline
