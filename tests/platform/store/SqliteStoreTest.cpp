/*
 * Runs SqliteStore against real files in temporary directories and compares three views of the
 * outcome: what the getters return, what a raw SQLite connection or a plain byte read finds on
 * disk, and what was logged. The fixture supplies the path, the log capture and options that
 * switch periodic checkpoints off and pin the wall clock, so WAL contents and moved-aside names
 * are predictable. Crash tests run the store in a child process that is killed or exits early,
 * then open the same path in the parent. Damage tests build a bad file first, open a store on it
 * and compare the bytes that were set aside. Many log expectations are exact texts, so rewording a
 * message in the store means changing it here too.
 */
#include "platform/store/SqliteStore.h"

#include "platform/core/Log.h"
#include "tests/platform/store/ChildProcess.h"
#include "tests/platform/store/StoreFiles.h"
#include "tests/support/platform/TempDirectory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace silkline {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Sets the umask for one scope. The mask belongs to the whole process, so the store's background
// thread sees it as well. The tests declare the guard before the store, so files touched while the
// store closes still fall under it.
class UmaskGuard {
public:
    // umask() hands back the mask it replaces, so one call both sets the new one and saves the
    // old.
    explicit UmaskGuard(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(previous_); }

private:
    mode_t previous_;
};

// Gives an environment variable a value for one scope, or removes it when the value is nullopt.
// Removed and empty are different states here: an empty string sets the variable to "".
class EnvGuard {
public:
    EnvGuard(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may stop being valid when
        // the setenv or unsetenv below changes the environment.
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvGuard() {
        if (previous_) {
            ::setenv(name_, previous_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // A borrowed pointer, so the name must outlive the guard; the callers pass string literals.
    const char* name_;
    // Stays empty when the variable was not set before, which makes the destructor remove it
    // rather than leave an empty one behind.
    std::optional<std::string> previous_;
};

// 2024-03-05 06:07:08 UTC. kAsideStamp spells the same instant, so the two must be changed
// together.
const auto kWallTime = std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + 6h + 7min + 8s;
constexpr char kAsideStamp[] = ".corrupt-20240305T060708Z";

// Every test gets its own directory and log capture. The capture is declared first, so it is in
// place before the directory is made and outlives the directory's removal.
class SqliteStoreTest : public testing::Test {
protected:
    // No periodic checkpoints: only Save, Flush and closing move anything into the main file.
    static SqliteStore::Options Quiet() {
        SqliteStore::Options options;
        options.checkpointAfterCommits = 0;
        options.checkpointInterval = 0ms;
        // A moved-aside file is named after this clock; a fixed time lets Aside() know the name in
        // advance.
        options.wallClock = [] { return kWallTime; };
        return options;
    }

    // The keys that the main database file holds by itself, without its WAL. Read in place by
    // an immutable connection, which sees nothing of the WAL: a copy would open and close the
    // live file outside SQLite, and closing any descriptor of a file drops every POSIX lock
    // this process holds on it, the store's own included. SQLite keeps its descriptors of a
    // locked file open until the last lock goes.
    std::set<std::string> KeysInMainFile() const {
        RawDatabase alone("file:" + path_.string() + "?immutable=1",
                          SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        // A read that yields no column becomes an empty set, so callers can't tell a missing table
        // from an empty one. Both mean that no setting has reached the main file.
        auto keys = alone.Column("SELECT key FROM settings");
        return keys ? std::set<std::string>(keys->begin(), keys->end()) : std::set<std::string>();
    }

    fs::path Wal() const { return WithSuffix(path_, "-wal"); }
    fs::path Shm() const { return WithSuffix(path_, "-shm"); }
    // The name given to the first file moved aside. A second one under the same stamp gets a
    // further "-1", as NeverOverwritesAnEarlierMovedAsideFile shows.
    fs::path Aside() const { return WithSuffix(path_, kAsideStamp); }

    LogCapture log_;
    TempDirectory directory_;
    // Must stay below directory_: members are initialized in the order of declaration, and this
    // one reads the directory's path.
    fs::path path_ = directory_.Path() / SqliteStore::kFileName;
};

TEST_F(SqliteStoreTest, StoresKeysAndValuesThatLookLikeSqlLiterally) {
    // Quotes, a comment opener, a bound-parameter name, LIKE and GLOB wildcards and a line break:
    // text that would change a statement if it were pasted into one.
    const std::vector<std::string> keys = {
        "'; DROP TABLE settings; --", "it's", "say \"hi\"", "x' OR '1'='1", "?1", "%_*", "a\nb",
    };
    {
        // The block closes this store before the path is opened again below, since a directory
        // admits one store at a time.
        SqliteStore store(path_);
        store.SetInt("plain", 1);
        // The suffix would end a string literal and a VALUES list, so the values are as hostile to
        // pasted SQL as the keys.
        for (const std::string& key : keys)
            store.SetString(key, key + "') --");
    }
    std::set<std::string> expected(keys.begin(), keys.end());
    expected.insert("plain");
    // Reads the keys without the store's help. Comparing whole sets also catches a row too many,
    // which the lookups through the reopened store would miss.
    auto stored = RawDatabase(path_).Column("SELECT key FROM settings");
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::set<std::string>(stored->begin(), stored->end()), expected);

    SqliteStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("plain"), 1);
    for (const std::string& key : keys)
        EXPECT_EQ(reopened.GetString(key), key + "') --");
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SqliteStoreTest, SetsAreCommittedAtOnceAndSaveMovesThemIntoTheDatabaseFile) {
    SqliteStore store(path_, Quiet());
    // More commits than SQLite's automatic checkpoint would let through (1000 pages).
    for (int32_t coins = 0; coins <= 1200; ++coins)
        store.SetInt("coins", coins);
    store.SetString("name", "Ann");
    // Gives the background thread its turn before the files are inspected. Without it, a
    // checkpoint that was merely late could go unnoticed.
    store.Flush();

    // This connection reads the WAL too, while KeysInMainFile does not. Seeing the rows here and
    // not there is what tells committed from checkpointed.
    auto committed = RawDatabase(path_).Column("SELECT key || '=' || value FROM settings");
    EXPECT_EQ(committed, (std::vector<std::string>{"coins=1200", "name=Ann"}));
    // Committed to the WAL only: the frame thread never checkpoints.
    EXPECT_EQ(KeysInMainFile(), std::set<std::string>());

    // Save brings about the checkpoint and Flush waits for it, so the main file can be read
    // without a race.
    store.Save();
    store.Flush();
    EXPECT_EQ(KeysInMainFile(), (std::set<std::string>{"coins", "name"}));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SqliteStoreTest, BackgroundThreadCheckpointsOnceEnoughCommitsPiledUp) {
    SqliteStore::Options options = Quiet();
    // With a threshold of 3, the sets of "a" and "b" leave the main file empty even after a Flush;
    // the set of "c" is the third commit and carries all three keys over.
    options.checkpointAfterCommits = 3;
    SqliteStore store(path_, options);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.Flush();
    EXPECT_EQ(KeysInMainFile(), std::set<std::string>());
    store.SetInt("c", 3);
    store.Flush();
    EXPECT_EQ(KeysInMainFile(), (std::set<std::string>{"a", "b", "c"}));
}

// There is no Save or Flush before the closing brace, so the destructor alone has to do the
// checkpoint.
TEST_F(SqliteStoreTest, ClosingMakesEverythingDurable) {
    {
        SqliteStore store(path_, Quiet());
        store.SetInt("coins", 10);
        store.SetString("name", "Ann");
    }
    EXPECT_EQ(KeysInMainFile(), (std::set<std::string>{"coins", "name"}));
    // SQLite deletes the WAL when the last connection closes after a full checkpoint, so a
    // leftover file would mean that the close was not complete.
    EXPECT_FALSE(fs::exists(Wal()));
}

TEST_F(SqliteStoreTest, KilledProcessLosesNothingAlreadySet) {
    constexpr int kCount = 300;
    // The store is made inside the callback, so it lives in the child and dies with it. wait()
    // comes after the last set, which lets the parent know that the sets had returned before it
    // kills.
    WaitingChild child([&](const WaitingChild::Wait& wait) {
        // Default options, so periodic checkpoints run meanwhile as they would in the game.
        SqliteStore store(path_);
        for (int i = 0; i < kCount; ++i) {
            // The values run from -1000 (i = 0) to 1093 (i = 299), so negative and positive
            // integers both go through recovery.
            store.SetInt("int." + std::to_string(i), i * 7 - 1000);
            store.SetString("text." + std::to_string(i), "value " + std::to_string(i));
        }
        // Overwrites the -1000 stored first under this key. Recovery has to keep the later value,
        // and the integer loop below starts at 1 for this reason.
        store.SetInt("int.0", 123456);
        wait();
    });
    const int status = child.Kill();
    ASSERT_TRUE(child.Waiting()) << "the child did not finish its sets, status " << status;
    // Proves that the child died by the signal and not by a normal exit, which could have closed
    // the store.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // Nothing closed the store, so the last commits are still in the WAL that was left behind.
    EXPECT_TRUE(fs::exists(Wal()));

    SqliteStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("int.0"), 123456);
    for (int i = 1; i < kCount; ++i) {
        // The default of -1 can't pass for a stored value: i * 7 - 1000 goes from -6 at 142 to 1
        // at 143.
        ASSERT_EQ(reopened.GetInt("int." + std::to_string(i), -1), i * 7 - 1000) << i;
    }
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(reopened.GetString("text." + std::to_string(i)), "value " + std::to_string(i))
            << i;
    }
    EXPECT_TRUE(log_.Lines().empty());
}

// Every run that ends without closing leaves its WAL, with the room reserved ahead in it; the
// next run must reuse that, not add its own on top, run after run.
TEST_F(SqliteStoreTest, TheWalStaysUnderItsCapHoweverOftenTheGameIsKilled) {
    for (int run = 1; run <= 12; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        WaitingChild child([&](const WaitingChild::Wait& wait) {
            SqliteStore store(path_);
            // Reads the count that the previous killed run left and adds one. A run whose commit
            // got lost would leave the total below 12 at the end.
            store.SetInt("runs", store.GetInt("runs") + 1);
            for (int i = 0; i < 25; ++i)
                store.SetInt("key." + std::to_string(i), run * 100 + i);
            wait();
        });
        const int status = child.Kill();
        ASSERT_TRUE(child.Waiting()) << "the child did not finish its sets, status " << status;
        // Measured while the WAL is as the killed child left it, before the next run opens the
        // store and can reuse or reset it.
        ASSERT_LE(fs::file_size(Wal()), static_cast<uintmax_t>(SqliteStore::kWalCapBytes));
    }
    SqliteStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("runs"), 12);
    // The last run writes 12 * 100 + 24 = 1224 to this key, so an older value would mean that a
    // later run's commits were dropped.
    EXPECT_EQ(reopened.GetInt("key.24"), 1224);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SqliteStoreTest, FilesAreReadableByTheirOwnerOnly) {
    // With this umask, a file SQLite created by itself would be 0644.
    UmaskGuard umask(022);
    SqliteStore store(path_);
    store.SetInt("coins", 1);
    // The store must still be open here: closing it removes the -wal and -shm files whose modes
    // are checked.
    for (const fs::path& file : {path_, Wal(), Shm()}) {
        EXPECT_EQ(ModeOf(file), 0600u) << file;
    }
}

TEST_F(SqliteStoreTest, TightensTheModeOfFilesLeftByAnEarlierRun) {
    UmaskGuard umask(022);
    TempDirectory earlier;
    const fs::path copy = earlier.Path() / SqliteStore::kFileName;
    {
        // The files are copied inside this block because closing the store would move the value
        // into the main file and delete the WAL.
        SqliteStore store(path_, Quiet());
        store.SetInt("kept", 5);
        store.Flush();
        // A copy of the live files is what a crashed run leaves: the value is only in the WAL.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::copy_file(WithSuffix(path_, suffix), WithSuffix(copy, suffix));
            // Loosened by hand, so that the 0600 expected at the end can't simply be the mode the
            // copy started with.
            fs::permissions(WithSuffix(copy, suffix), fs::perms(0644));
        }
    }
    // Guards the setup: with an empty WAL or -shm the test would no longer cover files that a
    // crashed run really filled.
    ASSERT_GT(fs::file_size(WithSuffix(copy, "-wal")), 0u);
    ASSERT_GT(fs::file_size(WithSuffix(copy, "-shm")), 0u);

    SqliteStore store(copy, Quiet());
    EXPECT_EQ(store.GetInt("kept"), 5);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_EQ(ModeOf(WithSuffix(copy, suffix)), 0600u) << suffix;
    }
}

// A store that is a symbolic link is the player's arrangement; what it points to outside the
// data directory is not the store's to change, even when it is no store and is moved aside.
TEST_F(SqliteStoreTest, AStoreLinkedOutsideTheDirectoryLeavesItsTargetAlone) {
    TempDirectory elsewhere;
    const fs::path target = elsewhere.Path() / "notes.txt";
    // Plain text, not a database, so opening the store takes the path that moves an unusable file
    // aside.
    WriteBytes(target, "the player's notes");
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    fs::create_symlink(target, path_);
    {
        SqliteStore store(path_, Quiet());
        // Once the link is out of the way, a new database can be made under the same name, so the
        // store opens as usual.
        EXPECT_TRUE(store.IsOpen());
    }
    EXPECT_EQ(ModeOf(target), 0644u);
    EXPECT_EQ(ReadBytes(target), "the player's notes");
    // The link itself was renamed, not followed: the moved-aside name is still a link and still
    // points to the notes.
    EXPECT_TRUE(fs::is_symlink(Aside()));
    EXPECT_EQ(fs::read_symlink(Aside()), target);
}

TEST_F(SqliteStoreTest, CreatesTheMissingDataDirectoryForOwnerOnly) {
    UmaskGuard umask(022);
    // Two levels are missing, and both are checked. With umask 022, a directory made with the
    // usual 0777 would end up as 0755.
    const fs::path parent = directory_.Path() / "share";
    const fs::path data = parent / "silkline";
    SqliteStore store(data / SqliteStore::kFileName, Quiet());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(ModeOf(parent), 0700u);
    EXPECT_EQ(ModeOf(data), 0700u);
    EXPECT_EQ(ModeOf(data / SqliteStore::kFileName), 0600u);
}

// One setting of XDG_DATA_HOME and the directory it must lead to; nullopt stands for a variable
// that is not set.
struct DataDirectoryCase {
    std::optional<std::string> dataHome;
    std::string expected;
};

// A relative or empty XDG_DATA_HOME counts as if it were not set: the directory then comes from
// HOME, with .local/share/silkline added.
TEST(SqliteStoreDataDirectoryTest, FollowsXdgDataHomeOnlyWhenAbsolute) {
    const DataDirectoryCase cases[] = {
        {"/data/xdg", "/data/xdg/silkline"},
        {"/data/xdg/", "/data/xdg/silkline"},
        {"relative/xdg", "/home/ann/.local/share/silkline"},
        {"", "/home/ann/.local/share/silkline"},
        {std::nullopt, "/home/ann/.local/share/silkline"},
    };
    // Pins the fallback, so the expected paths don't depend on who runs the test.
    EnvGuard home("HOME", "/home/ann");
    for (const DataDirectoryCase& c : cases) {
        SCOPED_TRACE(c.dataHome.value_or("<unset>"));
        EnvGuard dataHome("XDG_DATA_HOME", c.dataHome);
        // Normalized first, so the trailing slash of "/data/xdg/" makes no difference to the
        // comparison.
        EXPECT_EQ(SqliteStore::DefaultDataDirectory().lexically_normal(), fs::path(c.expected));
    }
}

// One way to make a store file unusable. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits or underscores; the reason is the text that the log line
// puts in parentheses.
struct DamageCase {
    std::string name;
    std::function<void(const fs::path&)> make;
    std::string reason;
};

// Pads to four digits, as the store's messages do: 0700 gives "0700" and 01777 gives "1777".
// Sixteen bytes leave room for the 11 octal digits of a 32-bit mode.
std::string Octal(mode_t mode) {
    char text[16];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
    return text;
}

// GoogleTest finds this by its name and argument type and uses it to show the parameter; without
// it, a failure would print the raw bytes of the struct.
void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

// Writes 200 lines of 32 bytes, 6400 in all. That is longer than SQLite's 100-byte header, so the
// file is refused for its content and not for being short.
void MakeGarbage(const fs::path& path) {
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += "this is not a settings database\n";
    WriteBytes(path, bytes);
}

void MakeTruncated(const fs::path& path) {
    {
        // Closed before the file is read back, so that the rows are in the main file and not in a
        // WAL.
        SqliteStore store(path);
        for (int i = 0; i < 300; ++i)
            store.SetString("key." + std::to_string(i), std::string(200, 'v'));
    }
    const std::string bytes = ReadBytes(path);
    // Half of the file must still hold the intact header and several pages; then SQLite accepts it
    // as a database and finds pages missing. A failed ASSERT in these helpers leaves the helper
    // only, and the test that called it goes on.
    ASSERT_GT(bytes.size(), 16384u);
    WriteBytes(path, bytes.substr(0, bytes.size() / 2));
}

// The temporary connection ends with the statement, so callers may edit the bytes of the file
// afterwards.
void MakeWithTable(const fs::path& path, const std::string& sql) {
    RawDatabase(path).Exec(sql);
}

// The value column has no type, so integers and strings are stored as given. WITHOUT ROWID keeps
// the rows in key order in the primary key's own tree. The closing semicolon lets callers append
// an INSERT.
constexpr char kSettingsTable[] =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// One flipped byte turns "charlie" into "zharlie" between "bravo" and "delta": every page is
// well formed, only the order of the keys is wrong, which quick_check does not look at.
void MakeKeysOutOfOrder(const fs::path& path) {
    MakeWithTable(path, std::string(kSettingsTable) +
                            "INSERT INTO settings VALUES('alpha', 1), ('bravo', 2), ('charlie', 3),"
                            "('delta', 4)");
    std::string bytes = ReadBytes(path);
    // The file keeps the text of the CREATE statement but not of the INSERT, so this finds the key
    // in its row. The replacement has the same length and shifts nothing.
    const size_t at = bytes.find("charlie");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'z';
    WriteBytes(path, bytes);
}

// A broken pointer to the first free block of the table's page: SQLite's finding spans two lines.
void MakeFreeSpaceCorrupt(const fs::path& path) {
    MakeWithTable(path, std::string(kSettingsTable) +
                            "INSERT INTO settings VALUES('alpha', 1), ('bravo', 2)");
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 4097u);
    // With 4096-byte pages, page 2 starts at offset 4096, and bytes 1 and 2 of its header hold the
    // offset of the first free block, high byte first. A fresh page has 0 there; this makes it
    // 0x0f00 = 3840, where no free block begins.
    bytes[4096 + 1] = 0x0f;
    WriteBytes(path, bytes);
}

// Byte 47 is the low byte of the schema format number, which SQLite knows up to 4.
void MakeUnsupportedFormat(const fs::path& path) {
    MakeWithTable(path, std::string(kSettingsTable) + "INSERT INTO settings VALUES('key.0', 1)");
    std::string bytes = ReadBytes(path);
    // The database header takes the first 100 bytes, so byte 47 is sure to exist.
    ASSERT_GT(bytes.size(), 100u);
    bytes[47] = 9;
    WriteBytes(path, bytes);
}

// The main file is sound here; what stops the store is the directory that sits where the WAL
// belongs.
void MakeDirectoryAsWal(const fs::path& path) {
    MakeWithTable(path, std::string(kSettingsTable) + "INSERT INTO settings VALUES('key.0', 1)");
    fs::create_directory(WithSuffix(path, "-wal"));
}

// Inherits the fixture's path, log capture and options, so each damage case runs in a directory of
// its own.
class SqliteStoreDamageTest : public SqliteStoreTest,
                              public testing::WithParamInterface<DamageCase> {};

TEST_P(SqliteStoreDamageTest, MovesTheFileAsideUntouchedAndStartsAFreshOne) {
    GetParam().make(path_);
    const std::string original = ReadBytes(path_);
    // SQLite takes an empty file for a new database, so a helper that wrote nothing would not test
    // damage at all.
    ASSERT_FALSE(original.empty());
    // Drops whatever making the damage logged, as MakeTruncated runs a store of its own.
    log_.Clear();
    {
        SqliteStore store(path_, Quiet());
        EXPECT_EQ(
            log_.Texts(LogLevel::Error),
            std::vector<std::string>{"Settings store file " + path_.string() + " is unusable (" +
                                     GetParam().reason + "); moved it to " + Aside().string() +
                                     " and started a fresh one"});
        EXPECT_TRUE(store.IsOpen());
        // Several of the cases store "key.0" before the damage. Its absence shows that the fresh
        // file takes nothing over from the old one, even where the row could still be read.
        EXPECT_FALSE(store.HasKey("key.0"));
        store.SetInt("fresh", 1);
    }
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both binary files on a mismatch.
    EXPECT_TRUE(ReadBytes(Aside()) == original) << "the moved-aside file differs";

    log_.Clear();
    // The second start has to be silent: the fresh file must pass the checks that the damaged one
    // failed.
    SqliteStore reopened(path_, Quiet());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_TRUE(log_.Lines().empty());
}

// Some reasons are the store's own words and others are passed on from SQLite, such as "file is
// not a database" and the integrity check findings. A different SQLite release may word the latter
// differently.
INSTANTIATE_TEST_SUITE_P(
    Files, SqliteStoreDamageTest,
    testing::Values(
        DamageCase{"Garbage", MakeGarbage, "file is not a database"},
        DamageCase{"Truncated", MakeTruncated, "database disk image is malformed"},
        DamageCase{"OtherColumns",
                   [](const fs::path& path) {
                       // A sound database whose table has the right name but other columns, so
                       // SQLite has nothing to object to and the store must look at the shape
                       // itself.
                       MakeWithTable(path,
                                     "CREATE TABLE settings(name TEXT, amount INTEGER);"
                                     "INSERT INTO settings VALUES('coins', 5)");
                   },
                   "its settings table has an unexpected shape"},
        // An INTEGER value column would turn the string "12" into the integer 12.
        DamageCase{"ValueWithAffinity",
                   [](const fs::path& path) {
                       MakeWithTable(path,
                                     "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER);"
                                     "INSERT INTO settings VALUES('coins', 5)");
                   },
                   "its settings table has an unexpected shape"},
        DamageCase{"KeysOutOfOrder", MakeKeysOutOfOrder,
                   "failed its integrity check: row not in PRIMARY KEY order for "
                   "settings"},
        DamageCase{"FreeSpaceCorrupt", MakeFreeSpaceCorrupt,
                   "failed its integrity check: *** in database main *** Page 2: free space "
                   "corruption"},
        DamageCase{"UnsupportedFileFormat", MakeUnsupportedFormat, "unsupported file format"},
        DamageCase{"DirectoryAsWal", MakeDirectoryAsWal, "its -wal is not a regular file"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(SqliteStoreTest, MovesTheWalAndShmAlongWithAnUnusableFile) {
    MakeGarbage(path_);
    // Arbitrary text in place of a real WAL, so the bytes are easy to recognize wherever they end
    // up.
    WriteBytes(Wal(), "old wal bytes");
    WriteBytes(Shm(), "old shm bytes");
    {
        SqliteStore store(path_, Quiet());
        EXPECT_TRUE(store.IsOpen());
    }
    // The WAL may hold commits that the main file lacks, so it has to travel with it under the
    // same stamp and unchanged.
    EXPECT_EQ(ReadBytes(WithSuffix(Aside(), "-wal")), "old wal bytes");
    // The -shm is only an index of the WAL, which SQLite rebuilds while it reads the file, so
    // its bytes are not kept; it must not stay beside the fresh file all the same.
    EXPECT_TRUE(fs::exists(WithSuffix(Aside(), "-shm")));
    EXPECT_NE(ReadBytes(Wal()), "old wal bytes");
    // Three files are moved, but they count as one event and give one line.
    EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(SqliteStoreTest, NeverOverwritesAnEarlierMovedAsideFile) {
    WriteBytes(path_, "first damaged file");
    { SqliteStore store(path_, Quiet()); }
    // Replaces the fresh database that the first store left. The clock stands still, so the second
    // move wants the name that the first one took.
    WriteBytes(path_, "second damaged file");
    { SqliteStore store(path_, Quiet()); }
    const fs::path second = WithSuffix(Aside(), "-1");
    EXPECT_EQ(ReadBytes(Aside()), "first damaged file");
    EXPECT_EQ(ReadBytes(second), "second damaged file");
    ASSERT_EQ(log_.Texts(LogLevel::Error).size(), 2u);
    EXPECT_EQ(log_.Texts(LogLevel::Error)[1],
              "Settings store file " + path_.string() +
                  " is unusable (file is not a database); moved it to " + second.string() +
                  " and started a fresh one");
}

TEST_F(SqliteStoreTest, IgnoresStoredValuesThatAreNeitherInt32NorString) {
    // 4294967296 is 2^32, beyond 32 bits; cut down to an int32 it would read as 0. The "int" row
    // shows that one bad value does not spoil its neighbours.
    MakeWithTable(path_,
                  "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                  "INSERT INTO settings VALUES('real', 1.5), ('blob', x'00ff'), ('null', NULL),"
                  "('wide', 4294967296), ('int', 7)");
    SqliteStore store(path_, Quiet());
    EXPECT_EQ(store.GetInt("int"), 7);
    for (const char* key : {"real", "blob", "null", "wide"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        // A default of -1 tells "ignored" apart from a value that was cut or converted to 0.
        EXPECT_EQ(store.GetInt(key, -1), -1) << key;
        EXPECT_EQ(store.GetString(key, "default"), "default") << key;
        EXPECT_TRUE(log_.Contains(std::string("Settings store ignores the value of \"") + key +
                                  "\": it is neither a 32-bit integer nor a string"))
            << key;
    }
    // Setting such a key replaces the value the store could not read.
    store.SetInt("wide", 3);
    // Read through another connection, to show that the new value reached the file and not just
    // the store's memory.
    EXPECT_EQ(RawDatabase(path_).Column("SELECT value FROM settings WHERE key = 'wide'"),
              std::vector<std::string>{"3"});
}

// A file where the data directory or one of its parents should be: one line that says so.
TEST_F(SqliteStoreTest, KeepsValuesInMemoryWhenNoFileCanBeUsed) {
    const fs::path occupied = directory_.Path() / "occupied";
    WriteBytes(occupied, "a file where the directory should be");
    const std::string inMemory = "; settings are kept in memory only until the game quits";
    // In the first case the data directory itself is a file, in the second its parent is. The
    // message must name the path that is in the way.
    const struct {
        fs::path directory;
        std::string line;
    } cases[] = {
        {occupied, "Settings store data directory " + occupied.string() +
                       " cannot be made: it is a file, not a directory" + inMemory},
        {occupied / "silkline",
         "Settings store data directory " + (occupied / "silkline").string() +
             " cannot be made: " + occupied.string() + " is a file, not a directory" + inMemory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory);
        log_.Clear();
        SqliteStore store(c.directory / SqliteStore::kFileName, Quiet());
        EXPECT_FALSE(store.IsOpen());
        // Texts() is called without a level, so a second line of whatever level would fail here
        // too.
        EXPECT_EQ(log_.Texts(), std::vector<std::string>{c.line});
        store.SetInt("coins", 3);
        // Save and Flush have no file to work on; they must return all the same and leave the
        // values in memory.
        store.Save();
        store.Flush();
        EXPECT_EQ(store.GetInt("coins"), 3);
        EXPECT_EQ(ReadBytes(occupied), "a file where the directory should be");
    }
}

TEST_F(SqliteStoreTest, ASetBehindAnotherProgramsLockNeverWaitsAndIsWrittenOnceTheLockGoes) {
    // The default busy timeout of five seconds: the wait that a set must never do.
    SqliteStore store(path_, Quiet());
    // Committed before the lock is taken, so it is the one row the other connection can see while
    // the lock holds.
    store.SetInt("before", 1);

    RawDatabase other(path_);
    other.Exec("BEGIN IMMEDIATE");  // holds the write lock, as another process could
    const auto start = std::chrono::steady_clock::now();
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.SetInt("a", 3);
    // One second leaves room for a slow machine, yet a single wait of the full five-second timeout
    // would exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(store.GetInt("a"), 3);
    EXPECT_EQ(store.GetString("b"), "two");
    // Three sets meet the lock but one line is logged, for "a", the first of them. The rest join
    // the waiting settings in silence.
    EXPECT_EQ(log_.Texts(LogLevel::Error),
              std::vector<std::string>{"Settings store could not write \"a\" to " + path_.string() +
                                       " at once: database is locked; keeping it in memory and "
                                       "writing it as soon as the file allows"});
    store.Flush();  // one attempt behind the lock, which fails
    EXPECT_EQ(other.Column("SELECT key FROM settings"), std::vector<std::string>{"before"});
    other.Exec("ROLLBACK");

    store.Flush();
    // "a" was set to 1 and then to 3 while it waited. Just the last value is written, which is why
    // the log speaks of 2 settings and not of 3 sets.
    EXPECT_EQ(other.Column("SELECT key || '=' || value FROM settings ORDER BY key"),
              (std::vector<std::string>{"a=3", "b=two", "before=1"}));
    EXPECT_TRUE(log_.Contains("Settings store wrote the 2 settings that waited in memory to " +
                              path_.string()));
    // Nothing waits any more, so a set is committed at once again.
    store.SetInt("c", 4);
    EXPECT_EQ(other.Column("SELECT value FROM settings WHERE key = 'c'"),
              std::vector<std::string>{"4"});
    // Still the one error from the start: neither the failed Flush nor the later sets added
    // another.
    EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(SqliteStoreTest, SettingsThatWaitBehindALockAreWrittenWhenTheStoreCloses) {
    {
        SqliteStore store(path_, Quiet());
        RawDatabase other(path_);
        other.Exec("BEGIN IMMEDIATE");
        store.SetInt("coins", 2915);
        // The lock goes before the block ends, and no Flush follows, so the write of "coins" is
        // left to the store's destructor.
        other.Exec("ROLLBACK");
    }
    SqliteStore reopened(path_, Quiet());
    EXPECT_EQ(reopened.GetInt("coins"), 2915);
}

TEST_F(SqliteStoreTest, ASecondStoreOnTheDirectoryReadsAndWritesNothing) {
    SqliteStore first(path_, Quiet());
    first.SetInt("coins", 10);
    log_.Clear();

    SqliteStore second(path_, Quiet());
    // The check works between two stores of one process as well, so the process named in the
    // message below is this one.
    EXPECT_TRUE(second.IsDirectoryInUse());
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(log_.Texts(),
              std::vector<std::string>{"Settings store directory " + directory_.Path().string() +
                                       " is in use by process " + std::to_string(::getpid()) +
                                       "; only one process at a time can use it"});
    // The default comes back although the file holds 10: the second store has read nothing from
    // it.
    EXPECT_EQ(second.GetInt("coins", -1), -1);
    second.SetInt("coins", 99);
    second.Save();
    // The set and Save on the second store must reach neither the first store's memory nor the
    // file, which the raw read below confirms.
    EXPECT_EQ(first.GetInt("coins"), 10);
    EXPECT_EQ(RawDatabase(path_).Column("SELECT value FROM settings WHERE key = 'coins'"),
              std::vector<std::string>{"10"});
}

TEST_F(SqliteStoreTest, TheDirectoryIsFreeOnceTheStoreThatHeldItCloses) {
    { SqliteStore first(path_, Quiet()); }
    SqliteStore second(path_, Quiet());
    EXPECT_TRUE(second.IsOpen());
}

// Everything that makes a store unusable moves it aside in three steps (-wal, -shm, main file).
// A process that dies after any of them leaves a complete copy: either still in place, to be
// moved again by the next start, or aside under one name.
TEST_F(SqliteStoreTest, MovingAsideLeavesACompleteCopyWhereverTheProcessDies) {
    // A store whose last rows live only in its WAL, with a main file that became unusable.
    TempDirectory fixture;
    const fs::path live = fixture.Path() / SqliteStore::kFileName;
    {
        RawDatabase db(live);
        db.Exec(std::string(kSettingsTable) + "INSERT INTO settings VALUES('coins', 341)");
        // Switched to WAL after the 341 was written, with automatic checkpoints off. The main file
        // therefore keeps 341 and the later 2915 is in the WAL alone, so a copy without its WAL
        // would have lost the newest value.
        db.Exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0");
        db.Exec("UPDATE settings SET value = 2915 WHERE key = 'coins'");
        // Copied while the connection is open, because closing it would fold the WAL into the main
        // file.
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::copy_file(WithSuffix(live, suffix), WithSuffix(path_, suffix));
    }
    {
        std::string bytes = ReadBytes(path_);
        // The same byte that MakeUnsupportedFormat changes; it makes the main file unusable and
        // leaves the WAL as it was.
        bytes[47] = 9;
        WriteBytes(path_, bytes);
    }
    // These snapshots serve twice: they restore the starting state on each pass, and main and wal
    // are what the copy is compared with.
    const std::string main = ReadBytes(path_);
    const std::string wal = ReadBytes(Wal());
    ASSERT_GT(wal.size(), 0u);
    const std::string shm = ReadBytes(Shm());

    // Looks for a moved-aside main file, whatever its exact suffix, and requires the matching WAL
    // under the same name. A main file under one name and its WAL under another does not count as
    // complete.
    auto completeCopyAside = [&] {
        for (const auto& entry : fs::directory_iterator(directory_.Path())) {
            const fs::path aside = entry.path();
            const std::string name = aside.filename().string();
            if (name.find(".corrupt-") == std::string::npos || name.ends_with("-wal") ||
                name.ends_with("-shm")) {
                continue;
            }
            if (ReadBytes(aside) == main && ReadBytes(WithSuffix(aside, "-wal")) == wal) {
                return true;
            }
        }
        return false;
    };

    // Stops the child one step later on each pass and ends when a child gets through without being
    // stopped. With three steps that is the fourth pass, and a further step in the store would be
    // covered without a change here.
    for (int stopAfter = 1;; ++stopAfter) {
        SCOPED_TRACE("stopped after step " + std::to_string(stopAfter));
        // Clears what the previous pass moved aside as well; an old copy would otherwise satisfy
        // completeCopyAside.
        for (const auto& entry : fs::directory_iterator(directory_.Path()))
            fs::remove_all(entry.path());
        WriteBytes(path_, main);
        WriteBytes(Wal(), wal);
        WriteBytes(Shm(), shm);

        // The child must leave through _exit on each path, so that it runs neither the parent's
        // remaining tests nor the destructors that would delete the shared directories.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int steps = 0;
            SqliteStore::Options options = Quiet();
            options.movedAside = [&](const fs::path&) {
                // Stands in for a sudden death: _exit runs no destructors, so the store gets no
                // chance to tidy up between two steps.
                if (++steps == stopAfter) ::_exit(0);
            };
            { SqliteStore store(path_, options); }
            ::_exit(steps > 0 ? 1 : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        // The child's exit codes: 0 for stopped at the chosen step, 1 for a store that opened and
        // closed with fewer steps than that, 2 for a hook that was not called at all.
        ASSERT_NE(WEXITSTATUS(status), 2) << "the store was never moved aside";
        const bool finished = WEXITSTATUS(status) == 1;

        // The next start has to finish what the child left half done. This store closes at the end
        // of the pass, which frees the directory for the next child.
        SqliteStore next(path_, Quiet());
        EXPECT_TRUE(next.IsOpen());
        EXPECT_FALSE(next.HasKey("coins"));
        EXPECT_TRUE(completeCopyAside());
        if (finished) break;
    }
}

// A directory mode before and after a store opens in it, with the warnings expected; an empty list
// means that none may appear.
struct DirectoryModeCase {
    mode_t before;
    mode_t after;
    std::vector<std::string> warnings;
};

TEST(SqliteStoreDirectoryModeTest, MakesALooseDataDirectoryOwnerOnlyWithAWarning) {
    TempDirectory parent;
    // The game's own directory: the one it names for itself.
    EnvGuard dataHome("XDG_DATA_HOME", parent.Path().string());
    const fs::path data = parent.Path() / "silkline";
    const std::string name = data.string();
    const DirectoryModeCase cases[] = {
        {0777,
         0700,
         {"Settings store data directory " + name +
          " was open to other users (mode 0777); it is now 0700"}},
        {0750,
         0700,
         {"Settings store data directory " + name +
          " was open to other users (mode 0750); it is now 0700"}},
        {0700, 0700, {}},
        // A shared directory with the sticky bit, as /tmp, is not the store's to close.
        {01777,
         01777,
         {"Settings store data directory " + name +
          " is shared with other users (mode 1777); leaving it so"}},
    };
    for (const DirectoryModeCase& c : cases) {
        SCOPED_TRACE(Octal(c.before));
        fs::remove_all(data);
        fs::create_directory(data);
        // Set explicitly, because create_directory applies the umask and could not give 0777 or
        // the sticky bit by itself.
        ASSERT_EQ(::chmod(data.c_str(), c.before), 0);
        // A new capture for each case, declared before the store so that it also outlives it;
        // warnings from one case can't leak into the next.
        LogCapture log;
        SqliteStore store(data / SqliteStore::kFileName);
        EXPECT_TRUE(store.IsOpen());
        EXPECT_EQ(ModeOf(data), c.after);
        EXPECT_EQ(log.Texts(LogLevel::Warning), c.warnings);
    }
}

// A directory that the player chose (--data-dir ., say) is theirs: the store's files in it are
// owner-only, the directory keeps its mode.
TEST(SqliteStoreDirectoryModeTest, LeavesADirectoryOfThePlayersChoiceAsItIs) {
    TempDirectory parent;
    EnvGuard dataHome("XDG_DATA_HOME", parent.Path().string());
    // XDG_DATA_HOME makes "silkline" the default directory here, so "project" counts as the
    // player's choice even though it lies beside it.
    const fs::path chosen = parent.Path() / "project";
    fs::create_directory(chosen);
    ASSERT_EQ(::chmod(chosen.c_str(), 0755), 0);
    LogCapture log;
    {
        SqliteStore store(chosen / SqliteStore::kFileName);
        EXPECT_TRUE(store.IsOpen());
        store.SetInt("coins", 1);
    }
    // 0755 is open to others just as 0750 is in the test above, but here it brings neither a
    // change nor a warning.
    EXPECT_EQ(ModeOf(chosen), 0755u);
    EXPECT_EQ(ModeOf(chosen / SqliteStore::kFileName), 0600u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqliteStoreTest, WarnsOncePerKeyAboutAValueOfTheOtherType) {
    MakeWithTable(path_, std::string(kSettingsTable) +
                             "INSERT INTO settings VALUES('shopcurrency', '5000'), ('runs', 15)");
    SqliteStore store(path_, Quiet());
    // Three rounds of both mismatched reads, yet two lines in the log: one for each key.
    for (int read = 0; read < 3; ++read) {
        // The string "5000" is not parsed into a number; the integer getter falls back to its
        // default of 0.
        EXPECT_EQ(store.GetInt("shopcurrency"), 0);
        EXPECT_EQ(store.GetString("runs", "none"), "none");
    }
    // Reading a key as its real type still works after the mismatch and adds no line.
    EXPECT_EQ(store.GetString("shopcurrency"), "5000");
    EXPECT_EQ(store.GetInt("runs"), 15);
    EXPECT_EQ(log_.Texts(), (std::vector<std::string>{
                                "Settings store reads \"shopcurrency\" as an integer, but it holds "
                                "a string; using 0 instead",
                                "Settings store reads \"runs\" as a string, but it holds an "
                                "integer; using \"none\" instead",
                            }));
}

TEST_F(SqliteStoreTest, AHundredThousandJunkRowsGiveTwentyOneLines) {
    // The recursive query makes rows 1 to 100000 in one statement; i + 0.5 is a REAL, which the
    // store ignores.
    MakeWithTable(path_, std::string(kSettingsTable) +
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 100000) "
                             "INSERT INTO settings SELECT 'junk.' || i, i + 0.5 FROM n");
    SqliteStore store(path_, Quiet());
    EXPECT_TRUE(store.IsOpen());
    const std::vector<std::string> lines = log_.Texts();
    // Twenty values are named and one line sums up the rest: 100000 - 20 = 99980.
    ASSERT_EQ(lines.size(), 21u);
    for (size_t i = 0; i < 20; ++i) {
        // Checks the start of the line only, so the test does not depend on which twenty keys are
        // named.
        EXPECT_TRUE(lines[i].starts_with("Settings store ignores the value of \"junk."))
            << lines[i];
    }
    EXPECT_EQ(lines[20],
              "Settings store found 99980 more values of the wrong type, not named one by one");
}

}  // namespace
}  // namespace silkline
