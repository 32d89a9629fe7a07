#include "platform/store/SqliteStore.h"

#include "platform/core/Log.h"
#include "tests/platform/store/TempDirectory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// A connection of the test's own, beside the store's: to build files, to look at what the store
// wrote, and to hold locks against it.
class RawDatabase {
public:
    explicit RawDatabase(const fs::path& path) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(raw);
    }

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        }
        sqlite3_free(error);
    }

    // The first column of every row, as text; nullopt when the statement fails.
    std::optional<std::vector<std::string>> Column(const std::string& sql) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
            return std::nullopt;
        }
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
        std::vector<std::string> values;
        int code;
        while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
            values.emplace_back(text ? text : "<null>",
                                static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
        }
        if (code != SQLITE_DONE) return std::nullopt;
        return values;
    }

private:
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_{nullptr, sqlite3_close_v2};
};

class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(previous_); }

private:
    mode_t previous_;
};

class EnvGuard {
public:
    EnvGuard(const char* name, const std::optional<std::string>& value) : name_(name) {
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
    const char* name_;
    std::optional<std::string> previous_;
};

const auto kWallTime = std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + 6h + 7min + 8s;
constexpr char kAsideStamp[] = ".corrupt-20240305T060708Z";

class SqliteStoreTest : public testing::Test {
protected:
    // No periodic checkpoints: only Save, Flush and closing move anything into the main file.
    static SqliteStore::Options Quiet() {
        SqliteStore::Options options;
        options.checkpointAfterCommits = 0;
        options.checkpointInterval = 0ms;
        options.wallClock = [] { return kWallTime; };
        return options;
    }

    // The keys that the main database file holds by itself, without its WAL.
    std::set<std::string> KeysInMainFile() const {
        TempDirectory copy;
        fs::copy_file(path_, copy.Path() / "alone.db");
        auto keys = RawDatabase(copy.Path() / "alone.db").Column("SELECT key FROM settings");
        return keys ? std::set<std::string>(keys->begin(), keys->end()) : std::set<std::string>();
    }

    fs::path Wal() const { return WithSuffix(path_, "-wal"); }
    fs::path Shm() const { return WithSuffix(path_, "-shm"); }
    fs::path Aside() const { return WithSuffix(path_, kAsideStamp); }

    LogCapture log_;
    TempDirectory directory_;
    fs::path path_ = directory_.Path() / SqliteStore::kFileName;
};

TEST_F(SqliteStoreTest, StoresKeysAndValuesThatLookLikeSqlLiterally) {
    const std::vector<std::string> keys = {
        "'; DROP TABLE settings; --", "it's", "say \"hi\"", "x' OR '1'='1", "?1", "%_*", "a\nb",
    };
    {
        SqliteStore store(path_);
        store.SetInt("plain", 1);
        for (const std::string& key : keys)
            store.SetString(key, key + "') --");
    }
    std::set<std::string> expected(keys.begin(), keys.end());
    expected.insert("plain");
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
    store.Flush();

    auto committed = RawDatabase(path_).Column("SELECT key || '=' || value FROM settings");
    EXPECT_EQ(committed, (std::vector<std::string>{"coins=1200", "name=Ann"}));
    // Committed to the WAL only: the frame thread never checkpoints.
    EXPECT_EQ(KeysInMainFile(), std::set<std::string>());

    store.Save();
    store.Flush();
    EXPECT_EQ(KeysInMainFile(), (std::set<std::string>{"coins", "name"}));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SqliteStoreTest, BackgroundThreadCheckpointsOnceEnoughCommitsPiledUp) {
    SqliteStore::Options options = Quiet();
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

TEST_F(SqliteStoreTest, ClosingMakesEverythingDurable) {
    {
        SqliteStore store(path_, Quiet());
        store.SetInt("coins", 10);
        store.SetString("name", "Ann");
    }
    EXPECT_EQ(KeysInMainFile(), (std::set<std::string>{"coins", "name"}));
    EXPECT_FALSE(fs::exists(Wal()));
}

TEST_F(SqliteStoreTest, KilledProcessLosesNothingAlreadySet) {
    constexpr int kCount = 300;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child never returns into the test framework: it is killed while it waits, and
        // leaves through _exit if anything goes wrong before.
        ::close(ready[0]);
        try {
            // Default options, so periodic checkpoints run meanwhile as they would in the game.
            SqliteStore store(path_);
            for (int i = 0; i < kCount; ++i) {
                store.SetInt("int." + std::to_string(i), i * 7 - 1000);
                store.SetString("text." + std::to_string(i), "value " + std::to_string(i));
            }
            store.SetInt("int.0", 123456);
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
            for (;;)
                ::pause();
        } catch (...) {
            ::_exit(3);
        }
    }
    ::close(ready[1]);
    char byte = 0;
    const ssize_t got = ::read(ready[0], &byte, 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1) << "the child did not finish its sets, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // Nothing closed the store, so the last commits are still in the WAL that was left behind.
    EXPECT_TRUE(fs::exists(Wal()));

    SqliteStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("int.0"), 123456);
    for (int i = 1; i < kCount; ++i) {
        ASSERT_EQ(reopened.GetInt("int." + std::to_string(i), -1), i * 7 - 1000) << i;
    }
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(reopened.GetString("text." + std::to_string(i)), "value " + std::to_string(i))
            << i;
    }
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SqliteStoreTest, FilesAreReadableByTheirOwnerOnly) {
    // With this umask, a file SQLite created by itself would be 0644.
    UmaskGuard umask(022);
    SqliteStore store(path_);
    store.SetInt("coins", 1);
    for (const fs::path& file : {path_, Wal(), Shm()}) {
        EXPECT_EQ(ModeOf(file), 0600u) << file;
    }
}

TEST_F(SqliteStoreTest, TightensTheModeOfFilesLeftByAnEarlierRun) {
    UmaskGuard umask(022);
    TempDirectory earlier;
    const fs::path copy = earlier.Path() / SqliteStore::kFileName;
    {
        SqliteStore store(path_, Quiet());
        store.SetInt("kept", 5);
        store.Flush();
        // A copy of the live files is what a crashed run leaves: the value is only in the WAL.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::copy_file(WithSuffix(path_, suffix), WithSuffix(copy, suffix));
            fs::permissions(WithSuffix(copy, suffix), fs::perms(0644));
        }
    }
    ASSERT_GT(fs::file_size(WithSuffix(copy, "-wal")), 0u);
    ASSERT_GT(fs::file_size(WithSuffix(copy, "-shm")), 0u);

    SqliteStore store(copy, Quiet());
    EXPECT_EQ(store.GetInt("kept"), 5);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_EQ(ModeOf(WithSuffix(copy, suffix)), 0600u) << suffix;
    }
}

TEST_F(SqliteStoreTest, CreatesTheMissingDataDirectoryForOwnerOnly) {
    UmaskGuard umask(022);
    const fs::path parent = directory_.Path() / "share";
    const fs::path data = parent / "silkline";
    SqliteStore store(data / SqliteStore::kFileName, Quiet());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(ModeOf(parent), 0700u);
    EXPECT_EQ(ModeOf(data), 0700u);
    EXPECT_EQ(ModeOf(data / SqliteStore::kFileName), 0600u);
}

struct DataDirectoryCase {
    std::optional<std::string> dataHome;
    std::string expected;
};

TEST(SqliteStoreDataDirectoryTest, FollowsXdgDataHomeOnlyWhenAbsolute) {
    const DataDirectoryCase cases[] = {
        {"/data/xdg", "/data/xdg/silkline"},
        {"/data/xdg/", "/data/xdg/silkline"},
        {"relative/xdg", "/home/ann/.local/share/silkline"},
        {"", "/home/ann/.local/share/silkline"},
        {std::nullopt, "/home/ann/.local/share/silkline"},
    };
    EnvGuard home("HOME", "/home/ann");
    for (const DataDirectoryCase& c : cases) {
        SCOPED_TRACE(c.dataHome.value_or("<unset>"));
        EnvGuard dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(SqliteStore::DefaultDataDirectory().lexically_normal(), fs::path(c.expected));
    }
}

struct DamageCase {
    std::string name;
    std::function<void(const fs::path&)> make;
    std::string reason;
};

void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

void MakeGarbage(const fs::path& path) {
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += "this is not a settings database\n";
    WriteBytes(path, bytes);
}

void MakeTruncated(const fs::path& path) {
    {
        SqliteStore store(path);
        for (int i = 0; i < 300; ++i)
            store.SetString("key." + std::to_string(i), std::string(200, 'v'));
    }
    const std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 16384u);
    WriteBytes(path, bytes.substr(0, bytes.size() / 2));
}

void MakeWithTable(const fs::path& path, const std::string& sql) {
    RawDatabase(path).Exec(sql);
}

class SqliteStoreDamageTest : public SqliteStoreTest,
                              public testing::WithParamInterface<DamageCase> {};

TEST_P(SqliteStoreDamageTest, MovesTheFileAsideUntouchedAndStartsAFreshOne) {
    GetParam().make(path_);
    const std::string original = ReadBytes(path_);
    ASSERT_FALSE(original.empty());
    log_.Clear();
    {
        SqliteStore store(path_, Quiet());
        EXPECT_EQ(
            log_.Texts(LogLevel::Error),
            std::vector<std::string>{"Settings store file " + path_.string() + " is unusable (" +
                                     GetParam().reason + "); moved it to " + Aside().string() +
                                     " and started a fresh one"});
        EXPECT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.HasKey("key.0"));
        store.SetInt("fresh", 1);
    }
    EXPECT_TRUE(ReadBytes(Aside()) == original) << "the moved-aside file differs";

    log_.Clear();
    SqliteStore reopened(path_, Quiet());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_TRUE(log_.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteStoreDamageTest,
    testing::Values(DamageCase{"Garbage", MakeGarbage, "file is not a database"},
                    DamageCase{"Truncated", MakeTruncated, "database disk image is malformed"},
                    DamageCase{"OtherColumns",
                               [](const fs::path& path) {
                                   MakeWithTable(path,
                                                 "CREATE TABLE settings(name TEXT, amount INTEGER);"
                                                 "INSERT INTO settings VALUES('coins', 5)");
                               },
                               "its settings table has an unexpected shape"},
                    // An INTEGER value column would turn the string "12" into the integer 12.
                    DamageCase{"ValueWithAffinity",
                               [](const fs::path& path) {
                                   MakeWithTable(
                                       path,
                                       "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER);"
                                       "INSERT INTO settings VALUES('coins', 5)");
                               },
                               "its settings table has an unexpected shape"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(SqliteStoreTest, MovesTheWalAndShmAlongWithAnUnusableFile) {
    MakeGarbage(path_);
    WriteBytes(Wal(), "old wal bytes");
    WriteBytes(Shm(), "old shm bytes");
    {
        SqliteStore store(path_, Quiet());
        EXPECT_TRUE(store.IsOpen());
    }
    EXPECT_EQ(ReadBytes(WithSuffix(Aside(), "-wal")), "old wal bytes");
    // The -shm is only an index of the WAL, which SQLite rebuilds while it reads the file, so
    // its bytes are not kept; it must not stay beside the fresh file all the same.
    EXPECT_TRUE(fs::exists(WithSuffix(Aside(), "-shm")));
    EXPECT_NE(ReadBytes(Wal()), "old wal bytes");
    EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(SqliteStoreTest, NeverOverwritesAnEarlierMovedAsideFile) {
    WriteBytes(path_, "first damaged file");
    { SqliteStore store(path_, Quiet()); }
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
    MakeWithTable(path_,
                  "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                  "INSERT INTO settings VALUES('real', 1.5), ('blob', x'00ff'), ('null', NULL),"
                  "('wide', 4294967296), ('int', 7)");
    SqliteStore store(path_, Quiet());
    EXPECT_EQ(store.GetInt("int"), 7);
    for (const char* key : {"real", "blob", "null", "wide"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key, -1), -1) << key;
        EXPECT_EQ(store.GetString(key, "default"), "default") << key;
        EXPECT_TRUE(log_.Contains(std::string("Settings store ignores the value of \"") + key +
                                  "\": it is neither a 32-bit integer nor a string"))
            << key;
    }
    // Setting such a key replaces the value the store could not read.
    store.SetInt("wide", 3);
    EXPECT_EQ(RawDatabase(path_).Column("SELECT value FROM settings WHERE key = 'wide'"),
              std::vector<std::string>{"3"});
}

TEST_F(SqliteStoreTest, KeepsValuesInMemoryWhenNoFileCanBeUsed) {
    const fs::path occupied = directory_.Path() / "occupied";
    WriteBytes(occupied, "a file where the directory should be");
    const fs::path path = occupied / SqliteStore::kFileName;
    SqliteStore store(path, Quiet());
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(
        log_.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "Settings store could not create the directory " + occupied.string() + ": File exists",
            "Settings store cannot use " + path.string() +
                " (Not a directory); settings are kept in memory only until the game quits",
        }));
    store.SetInt("coins", 3);
    store.Save();
    store.Flush();
    EXPECT_EQ(store.GetInt("coins"), 3);
    EXPECT_EQ(ReadBytes(occupied), "a file where the directory should be");
}

TEST_F(SqliteStoreTest, FailedWritesStayInMemoryAndAreWrittenOnceWritingWorksAgain) {
    SqliteStore::Options options = Quiet();
    options.busyTimeout = 0ms;
    SqliteStore store(path_, options);
    store.SetInt("before", 1);

    RawDatabase other(path_);
    other.Exec("BEGIN IMMEDIATE");  // holds the write lock, as another process could
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.SetInt("a", 3);
    EXPECT_EQ(store.GetInt("a"), 3);
    EXPECT_EQ(store.GetString("b"), "two");
    EXPECT_EQ(log_.Texts(LogLevel::Error),
              std::vector<std::string>{"Settings store could not write \"a\" to " + path_.string() +
                                       ": database is locked; keeping it in memory and retrying "
                                       "with later writes"});
    other.Exec("ROLLBACK");

    store.Save();
    store.Flush();
    EXPECT_EQ(other.Column("SELECT key || '=' || value FROM settings ORDER BY key"),
              (std::vector<std::string>{"a=3", "b=two", "before=1"}));
    EXPECT_TRUE(log_.Contains("Settings store writes to " + path_.string() + " work again"));

    // A plain set after the failures also brings the earlier ones along.
    other.Exec("BEGIN IMMEDIATE");
    store.SetInt("c", 4);
    other.Exec("ROLLBACK");
    store.SetInt("d", 5);
    EXPECT_EQ(other.Column("SELECT key || '=' || value FROM settings WHERE key IN ('c', 'd')"),
              (std::vector<std::string>{"c=4", "d=5"}));
}

}  // namespace
}  // namespace silkline
