#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/StoreFiles.h"
#include "tests/support/platform/TempDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace silkline {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Damage that leaves the file well formed: SQLite's integrity check passes, only a value or a
// key is not what was written.
class SqliteStoreCheckTest : public testing::Test {
protected:
    SqliteStore::Options Options() const {
        SqliteStore::Options options;
        options.wallClock = [] {
            return std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + 6h + 7min + 8s;
        };
        return options;
    }

    // Flips the byte at `offset` of the first place where `bytes` stand in the closed file.
    void Flip(const std::string& bytes, size_t offset, char to) {
        std::string file = ReadBytes(path_);
        const size_t at = file.find(bytes);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(file.find(bytes, at + 1), std::string::npos) << "more than one copy";
        file[at + offset] = to;
        WriteBytes(path_, file);
    }

    std::string Damaged(const std::string& key) const {
        return "Settings store value of \"" + key + "\" in " + path_.string() +
               " is damaged (it disagrees with its check), so it reads as the default; the file "
               "as it was is kept as " +
               aside_.string();
    }

    LogCapture log_;
    TempDirectory directory_;
    fs::path path_ = directory_.Path() / SqliteStore::kFileName;
    fs::path aside_ = WithSuffix(path_, ".corrupt-20240305T060708Z");
};

TEST_F(SqliteStoreCheckTest, AFlippedByteInAValueIsDamageOfThatKey) {
    {
        SqliteStore store(path_, Options());
        store.SetInt("shopcurrency", 2505);
        store.SetInt("lockitem_3", 1);
    }
    // 2505 is stored as the two bytes 09 c9; one flipped bit makes them 49 c9, 18889.
    Flip("shopcurrency\x09\xc9", 12, '\x49');
    {
        SqliteStore store(path_, Options());
        EXPECT_TRUE(store.IsOpen());
        EXPECT_EQ(store.GetInt("shopcurrency", -1), -1);
        EXPECT_EQ(store.GetInt("lockitem_3"), 1);
        EXPECT_EQ(log_.Texts(), std::vector<std::string>{Damaged("shopcurrency")});
        EXPECT_TRUE(ReadBytes(aside_).find("shopcurrency\x49\xc9") != std::string::npos);
        EXPECT_EQ(ModeOf(aside_), 0600u);
        store.SetInt("shopcurrency", 100);
    }
    // The damaged row went with the copy aside; the game's next set wrote a good one.
    log_.Clear();
    SqliteStore reopened(path_, Options());
    EXPECT_EQ(reopened.GetInt("shopcurrency"), 100);
    EXPECT_TRUE(log_.Lines().empty());
}

// A flipped key is a value the game never asked for, and a key of the game's gone missing.
TEST_F(SqliteStoreCheckTest, AFlippedByteInAKeyIsDamageToo) {
    {
        SqliteStore store(path_, Options());
        store.SetString("timebaseditem_0", "-8584550436854775808");
    }
    Flip("timebaseditem_0", 14, 'p');
    SqliteStore store(path_, Options());
    EXPECT_FALSE(store.HasKey("timebaseditem_0"));
    EXPECT_FALSE(store.HasKey("timebaseditem_p"));
    EXPECT_EQ(log_.Texts(), std::vector<std::string>{Damaged("timebaseditem_p")});
}

// Stores written before the checks are read as they are; from their first opening on, every
// value has a check, and damage to one is seen.
TEST_F(SqliteStoreCheckTest, AStoreWrittenWithoutChecksIsReadAndCheckedFromThenOn) {
    RawDatabase(path_).Exec(
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO settings VALUES('shopcurrency', 2505), ('name', 'Ann'), ('odd', 1.5)");
    {
        SqliteStore store(path_, Options());
        EXPECT_EQ(store.GetInt("shopcurrency"), 2505);
        EXPECT_EQ(store.GetString("name"), "Ann");
        EXPECT_EQ(log_.Texts(), std::vector<std::string>{
                                    "Settings store ignores the value of \"odd\": it is neither a "
                                    "32-bit integer nor a string"});
    }
    {
        RawDatabase db(path_);
        EXPECT_EQ(db.Column("SELECT key FROM settings WHERE checksum IS NULL"),
                  std::vector<std::string>{"odd"});
        EXPECT_EQ(db.Column("PRAGMA user_version"), std::vector<std::string>{"1"});
    }

    log_.Clear();
    Flip("shopcurrency\x09\xc9", 12, '\x49');
    SqliteStore store(path_, Options());
    EXPECT_EQ(store.GetInt("shopcurrency", -1), -1);
    EXPECT_EQ(store.GetString("name"), "Ann");
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{Damaged("shopcurrency")});
}

}  // namespace
}  // namespace silkline
