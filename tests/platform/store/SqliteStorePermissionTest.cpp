/*
 * Checks what the SQLite store does when the player may not write its file or directory: it keeps
 * sets in memory, logs one line saying what is wrong and how to fix it, and leaves the file
 * untouched. Each case starts from a healthy store owned by the player and then changes an owner
 * or a mode. The store is opened in a child process running as the player, and its findings come
 * back as text lines through a pipe. The parent compares those lines, then the file's bytes and
 * mode, with what it recorded before the child ran.
 */
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/StoreFiles.h"
#include "tests/platform/store/TempDirectory.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace silkline {
namespace {

namespace fs = std::filesystem;

// The account that plays. Root may write any file, so a test run as root (as CI is) could never
// see a permission problem: there the player is "nobody", and the store runs in a child process
// that has dropped to it. Otherwise the player is the test's own user.
struct Account {
    uid_t uid;
    gid_t gid;
    std::string name;
};

Account Player() {
    if (::geteuid() == 0) {
        // getpwnam returns a pointer to storage that later lookups may reuse, so the fields are
        // copied out at once.
        if (const passwd* nobody = ::getpwnam("nobody")) {
            return {nobody->pw_uid, nobody->pw_gid, nobody->pw_name};
        }
    }
    const passwd* me = ::getpwuid(::geteuid());
    // An account without a passwd entry, as some containers have, is named by its number.
    return {::geteuid(), ::getegid(), me ? me->pw_name : std::to_string(::geteuid())};
}

// Both conditions matter: without "nobody", Player() falls back to root, which file modes do not
// stop.
bool CanMakeFilesOfAnotherUser() {
    return ::geteuid() == 0 && ::getpwnam("nobody") != nullptr;
}

// Runs `body` in a child process as the player and returns the lines it reported.
std::vector<std::string> RunAsPlayer(const Account& player,
                                     const std::function<std::vector<std::string>()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {"pipe failed"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Groups go first and the user id last: after setuid the process is no longer root and
        // could not change its groups. When the test already runs as the player, nothing is
        // dropped.
        if (::geteuid() != player.uid && (::setgroups(0, nullptr) != 0 ||
                                          ::setgid(player.gid) != 0 || ::setuid(player.uid) != 0)) {
            ::_exit(3);
        }
        std::string report;
        // An exception must not leave the child's branch, or the child would carry on as a second
        // copy of the test run.
        try {
            for (const std::string& line : body())
                report += line + "\n";
        } catch (...) {
            report = "exception\n";
        }
        // A write to a pipe may take only part of the data, so the loop continues from the first
        // byte not yet written.
        for (size_t done = 0; done < report.size();) {
            const ssize_t written =
                ::write(pipeEnds[1], report.data() + done, report.size() - done);
            if (written <= 0) ::_exit(4);
            done += static_cast<size_t>(written);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string report;
    char buffer[4096];
    ssize_t got;
    // Reads to the end before waiting for the child. A report larger than the pipe's buffer would
    // block the child in write, and a parent already in waitpid would then wait for ever.
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit code 3 means the child could not become the player, 4 that it could not send its
    // report. The number printed is the raw wait status, not the exit code.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    std::vector<std::string> lines;
    std::istringstream in(report);
    // Splits at newlines, so a reported line that contained one would arrive as two.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Returns void because the ASSERT macros return from the function without a value. Without root it
// is called with the player's own ids alone, a change the system allows a file's owner.
void Own(const fs::path& path, uid_t uid, gid_t gid, mode_t mode) {
    ASSERT_EQ(::lchown(path.c_str(), uid, gid), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

struct Paths {
    fs::path directory;
    fs::path file;
};

struct PermissionCase {
    std::string name;
    // True where arrange gives a file to root; such a case is skipped unless the test can change
    // owners.
    bool needsAnotherUser;
    // Leaves the player's store (owned by the player, 0700 and 0600) as the case needs it.
    std::function<void(const Paths&, const Account&)> arrange;
    // False when the player cannot even read the file, so "coins" reads as the default -1 instead
    // of 2915.
    bool valuesRead;
    // The one error line, from what is wrong and what fixes it.
    std::function<std::string(const Paths&, const Account&)> line;
};

void PrintTo(const PermissionCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kRead =
    "its settings are read but kept in memory only, so nothing is saved this session";

// The advice depends on the owner: chmod where the file or directory is the player's own, chown of
// the whole data directory where the file belongs to root. Where the directory is at fault, the
// line names the directory and not the file.
const PermissionCase kCases[] = {
    {"ReadOnlyFile", false,
     [](const Paths& paths, const Account& player) {
         Own(paths.file, player.uid, player.gid, 0400);
     },
     true,
     [](const Paths& paths, const Account&) {
         return "Settings store cannot write " + paths.file.string() +
                " (Permission denied): " + kRead + ". To fix it, make it writable: chmod u+rw " +
                paths.file.string();
     }},
    // What one run with sudo leaves behind.
    {"AnotherUsersFile", true,
     [](const Paths& paths, const Account&) { Own(paths.file, 0, 0, 0644); }, true,
     [](const Paths& paths, const Account& player) {
         return "Settings store cannot write " + paths.file.string() +
                " (Permission denied; it belongs to root): " + kRead +
                ". To fix it, give the data directory back to " + player.name + ": sudo chown -R " +
                player.name + " " + paths.directory.string();
     }},
    {"AnotherUsersUnreadableFile", true,
     [](const Paths& paths, const Account&) { Own(paths.file, 0, 0, 0600); }, false,
     [](const Paths& paths, const Account& player) {
         return "Settings store cannot write " + paths.file.string() +
                " (Permission denied; it belongs to root): its settings cannot be read either "
                "(unable to open database file), so this session starts without them and saves "
                "nothing. To fix it, give the data directory back to " +
                player.name + ": sudo chown -R " + player.name + " " + paths.directory.string();
     }},
    // No -wal or -shm can be made beside the file; it is still read.
    {"ReadOnlyDirectory", false,
     [](const Paths& paths, const Account& player) {
         Own(paths.directory, player.uid, player.gid, 0500);
     },
     true,
     [](const Paths& paths, const Account&) {
         return "Settings store cannot write " + paths.directory.string() +
                " (Permission denied): " + kRead + ". To fix it, make it writable: chmod u+rwx " +
                paths.directory.string();
     }},
};

class SqliteStorePermissionTest : public testing::TestWithParam<PermissionCase> {};

TEST_P(SqliteStorePermissionTest, AFileThePlayerMayNotWriteStaysAndIsPlayedInMemory) {
    const PermissionCase& c = GetParam();
    if (c.needsAnotherUser && !CanMakeFilesOfAnotherUser()) {
        GTEST_SKIP() << "making a file of another user needs root";
    }
    const Account player = Player();
    TempDirectory temp;
    // The player may pass through the test's own directory to reach theirs.
    ASSERT_EQ(::chmod(temp.Path().c_str(), 0711), 0);
    // The data directory does not exist yet; the store below creates it.
    const Paths paths{temp.Path() / "silkline", temp.Path() / "silkline" / SqliteStore::kFileName};
    {
        // Closed at the end of this block, so that 2915 is in the main file before owners and
        // modes change.
        SqliteStore store(paths.file);
        store.SetInt("coins", 2915);
    }
    for (const auto& entry : fs::directory_iterator(paths.directory))
        Own(entry.path(), player.uid, player.gid, 0600);
    Own(paths.directory, player.uid, player.gid, 0700);
    c.arrange(paths, player);
    // Recorded after arrange, so the comparison at the end covers only what the player's store
    // did.
    const std::string bytes = ReadBytes(paths.file);
    const mode_t mode = ModeOf(paths.file);

    // After the fork the child works on its own copy of memory, so the returned lines are the only
    // thing it can hand back.
    const std::vector<std::string> report = RunAsPlayer(player, [&] {
        LogCapture log;
        std::vector<std::string> lines;
        {
            // Closes before the log is read, so anything logged while closing counts too.
            SqliteStore store(paths.file);
            lines.push_back("read only: " +
                            std::to_string(store.GetState() == SqliteStore::State::ReadOnly));
            lines.push_back("coins: " + std::to_string(store.GetInt("coins", -1)));
            // The set must succeed in memory: 3000 reads back even though neither Save nor Flush
            // can put it in the file.
            store.SetInt("coins", 3000);
            store.Save();
            store.Flush();
            lines.push_back("after a set: " + std::to_string(store.GetInt("coins", -1)));
        }
        for (const std::string& text : log.Texts())
            lines.push_back("log: " + text);
        return lines;
    });

    // The whole report is compared, so a second log line from the set, the save or the close fails
    // the test.
    EXPECT_EQ(report, (std::vector<std::string>{
                          "read only: 1",
                          "coins: " + std::string(c.valuesRead ? "2915" : "-1"),
                          "after a set: 3000",
                          "log: " + c.line(paths, player),
                      }));
    // The file is where it was, as it was, and nothing was moved aside.
    EXPECT_TRUE(ReadBytes(paths.file) == bytes);
    EXPECT_EQ(ModeOf(paths.file), mode);
    ::chmod(paths.directory.c_str(), 0700);
    // The mode is put back to 0700 first, because a directory left at 0500 would not let its owner
    // remove the files in it.
    for (const auto& entry : fs::directory_iterator(paths.directory)) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
            << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStorePermissionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PermissionCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace silkline
