#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/ChildProcess.h"
#include "tests/platform/store/StoreFiles.h"
#include "tests/support/platform/TempDirectory.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
    return RunInChild(body, [&](std::string& failure) {
        if (::geteuid() != player.uid && (::setgroups(0, nullptr) != 0 ||
                                          ::setgid(player.gid) != 0 || ::setuid(player.uid) != 0)) {
            failure = "could not become " + player.name;
            return false;
        }
        return true;
    });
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
    bool needsAnotherUser;
    // Leaves the player's store (owned by the player, 0700 and 0600) as the case needs it.
    std::function<void(const Paths&, const Account&)> arrange;
    bool valuesRead;
    // The one error line, from what is wrong and what fixes it.
    std::function<std::string(const Paths&, const Account&)> line;
    // The data directory is the one the game names for itself, rather than one the player chose.
    bool gamesOwnDirectory = false;
};

void PrintTo(const PermissionCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kRead =
    "its settings are read but kept in memory only, so nothing is saved this session";

fs::path Wal(const Paths& paths) {
    return WithSuffix(paths.file, "-wal");
}

fs::path Shm(const Paths& paths) {
    return WithSuffix(paths.file, "-shm");
}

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
    // What an earlier read-only run left: every file the fix needs is named.
    {"ReadOnlyFileAndCompanions", false,
     [](const Paths& paths, const Account& player) {
         for (const fs::path& file : {paths.file, Wal(paths), Shm(paths)}) {
             if (!fs::exists(file)) WriteBytes(file, "");
             Own(file, player.uid, player.gid, 0400);
         }
     },
     true,
     [](const Paths& paths, const Account&) {
         const std::string files =
             paths.file.string() + " " + Wal(paths).string() + " " + Shm(paths).string();
         return "Settings store cannot write " + paths.file.string() + ", " + Wal(paths).string() +
                " and " + Shm(paths).string() + " (Permission denied): " + kRead +
                ". To fix it, make them writable: chmod u+rw " + files;
     }},
    // What one run with sudo leaves behind.
    {"AnotherUsersFile", true,
     [](const Paths& paths, const Account&) { Own(paths.file, 0, 0, 0644); }, true,
     [](const Paths& paths, const Account& player) {
         return "Settings store cannot write " + paths.file.string() +
                " (Permission denied; it belongs to root): " + kRead +
                ". To fix it, give it back to " + player.name + ": sudo chown " + player.name +
                " " + paths.file.string();
     }},
    {"AnotherUsersUnreadableFile", true,
     [](const Paths& paths, const Account&) { Own(paths.file, 0, 0, 0400); }, false,
     [](const Paths& paths, const Account& player) {
         return "Settings store cannot write " + paths.file.string() +
                " (Permission denied; it belongs to root): its settings cannot be read either "
                "(Permission denied), so this session starts without them and saves nothing. To "
                "fix it, give it back to " +
                player.name + ": sudo chown " + player.name + " " + paths.file.string() +
                " && chmod u+rw " + paths.file.string();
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
     },
     true},
    // A directory the player chose (--data-dir /usr, say) is never to be changed.
    {"ReadOnlyChosenDirectory", false,
     [](const Paths& paths, const Account& player) {
         Own(paths.directory, player.uid, player.gid, 0500);
     },
     true,
     [](const Paths& paths, const Account&) {
         return "Settings store cannot write " + paths.directory.string() +
                " (Permission denied): " + kRead +
                ". To fix it, choose another data directory with --data-dir (" +
                paths.directory.string() + " is not the game's to change)";
     }},
    {"AnotherUsersChosenDirectory", true,
     [](const Paths& paths, const Account&) { Own(paths.directory, 0, 0, 0755); }, true,
     [](const Paths& paths, const Account&) {
         return "Settings store cannot write " + paths.directory.string() +
                " (Permission denied; it belongs to root): " + kRead +
                ". To fix it, choose another data directory with --data-dir (" +
                paths.directory.string() + " is not the game's to change)";
     }},
    {"AnotherUsersOwnDirectory", true,
     [](const Paths& paths, const Account&) { Own(paths.directory, 0, 0, 0755); }, true,
     [](const Paths& paths, const Account& player) {
         return "Settings store cannot write " + paths.directory.string() +
                " (Permission denied; it belongs to root): " + kRead +
                ". To fix it, give the data directory back to " + player.name + ": sudo chown -R " +
                player.name + " " + paths.directory.string();
     },
     true},
};

std::vector<std::string> Names(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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
    const Paths paths{temp.Path() / "silkline", temp.Path() / "silkline" / SqliteStore::kFileName};
    {
        SqliteStore store(paths.file);
        store.SetInt("coins", 2915);
    }
    for (const auto& entry : fs::directory_iterator(paths.directory))
        Own(entry.path(), player.uid, player.gid, 0600);
    Own(paths.directory, player.uid, player.gid, 0700);
    c.arrange(paths, player);
    const std::string bytes = ReadBytes(paths.file);
    const mode_t mode = ModeOf(paths.file);
    const std::vector<std::string> names = Names(paths.directory);

    const std::vector<std::string> report = RunAsPlayer(player, [&] {
        if (c.gamesOwnDirectory) {
            ::setenv("XDG_DATA_HOME", temp.Path().c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
            ::setenv("HOME", "/nonexistent", 1);
        }
        LogCapture log;
        std::vector<std::string> lines;
        {
            SqliteStore store(paths.file);
            lines.push_back("read only: " +
                            std::to_string(store.GetState() == SqliteStore::State::ReadOnly));
            lines.push_back("coins: " + std::to_string(store.GetInt("coins", -1)));
            store.SetInt("coins", 3000);
            store.Save();
            store.Flush();
            lines.push_back("after a set: " + std::to_string(store.GetInt("coins", -1)));
        }
        for (const std::string& text : log.Texts())
            lines.push_back("log: " + text);
        return lines;
    });

    EXPECT_EQ(report, (std::vector<std::string>{
                          "read only: 1",
                          "coins: " + std::string(c.valuesRead ? "2915" : "-1"),
                          "after a set: 3000",
                          "log: " + c.line(paths, player),
                      }));
    // The file is where it was, as it was, nothing was moved aside, and no file was made
    // beside it: a -wal or -shm left by the read would need fixing too.
    EXPECT_TRUE(ReadBytes(paths.file) == bytes);
    EXPECT_EQ(ModeOf(paths.file), mode);
    ::chmod(paths.directory.c_str(), 0700);
    EXPECT_EQ(Names(paths.directory), names);
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStorePermissionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PermissionCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace silkline
