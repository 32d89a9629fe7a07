/*
 * Builds a live WAL-mode database, copies its main file and its -wal cut at many lengths, and
 * compares what StoreSnapshot::Read returns with what SQLite recovers from the same pair of files.
 * The image goes through RowsOf, which loads it into memory, while the expected rows come from a
 * RawDatabase opened on the copy. Both sides run the same ordered query, so their results compare
 * directly. A second test covers paths that cannot be read as a store.
 */
#include "platform/store/StoreSnapshot.h"

#include "tests/platform/store/StoreFiles.h"
#include "tests/support/platform/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace silkline {
namespace {

namespace fs = std::filesystem;

// The rows of a database image, as an in-memory connection reads them.
std::optional<std::vector<std::string>> RowsOf(const std::vector<uint8_t>& image) {
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    // The buffer comes from SQLite's allocator because FREEONCLOSE hands it to the connection,
    // which releases it with sqlite3_free, even when deserialising fails.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    std::memcpy(copy, image.data(), image.size());
    const auto size = static_cast<sqlite3_int64>(image.size());
    if (sqlite3_deserialize(raw, "main", copy, size, size, SQLITE_DESERIALIZE_FREEONCLOSE) !=
        SQLITE_OK) {
        return std::nullopt;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(raw, "SELECT key || '=' || value FROM settings ORDER BY key", -1,
                           &statement, nullptr) != SQLITE_OK) {
        return std::nullopt;
    }
    std::vector<std::string> rows;
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return rows;
}

// Whatever SQLite itself recovers from a -wal, wherever the run that wrote it stopped, the
// snapshot holds the same: committed transactions, nothing of a half-written one.
TEST(StoreSnapshotTest, HoldsWhatSqliteRecoversFromTheWalWhereverItWasCut) {
    TempDirectory live;
    const fs::path file = live.Path() / "settings.db";
    RawDatabase writer(file);
    writer.Exec(
        "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO settings VALUES('coins', 1)");
    // Moves the table and coins=1 into the main file and empties the WAL. Even the cut at 0 then
    // has a settings table to query, and the WAL read below holds just the five transactions that
    // follow.
    writer.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    // Each transaction changes coins and adds a row together, so one applied by half would show up
    // in the rows.
    for (int i = 2; i <= 6; ++i) {
        writer.Exec("BEGIN; UPDATE settings SET value = " + std::to_string(i) +
                    " WHERE key = 'coins'; INSERT INTO settings VALUES('k" + std::to_string(i) +
                    "', '" + std::string(3000, 'x') + "'); COMMIT");
    }
    // The files are read while writer is still open; closing the last connection would checkpoint
    // the WAL and delete it.
    const std::string main = ReadBytes(file);
    const std::string wal = ReadBytes(WithSuffix(file, "-wal"));
    // A WAL has a 32-byte header, then frames of 24 bytes plus a page, 4120 bytes for 4096-byte
    // pages; this asks for more than five frames.
    ASSERT_GT(wal.size(), 32u + 5 * 4120u);

    // With 4096-byte pages the step is a quarter of a frame, and the header shifts frame ends to
    // 32 + 4120n, so cuts fall inside frames: the cut at 4120 is 32 bytes short of the first
    // frame's end at 4152.
    for (size_t cut = 0; cut <= wal.size(); cut += 1030) {
        SCOPED_TRACE("WAL cut at " + std::to_string(cut));
        TempDirectory copy;
        const fs::path store = copy.Path() / "settings.db";
        WriteBytes(store, main);
        WriteBytes(WithSuffix(store, "-wal"), wal.substr(0, cut));
        std::string reason;
        // The snapshot must be taken before RawDatabase opens the copy, since that connection
        // recovers the WAL and checkpoints it away on closing.
        const std::optional<StoreSnapshot::Image> image = StoreSnapshot::Read(store, reason);
        ASSERT_TRUE(image) << reason;
        // A WAL that merely stops early is not reported as a problem.
        EXPECT_TRUE(image->walProblem.empty());
        const auto expected =
            RawDatabase(store).Column("SELECT key || '=' || value FROM settings ORDER BY key");
        EXPECT_EQ(RowsOf(image->bytes), expected);
    }
}

TEST(StoreSnapshotTest, AFileThatIsNoRegularFileIsNotRead) {
    TempDirectory directory;
    std::string reason;
    EXPECT_FALSE(StoreSnapshot::Read(directory.Path(), reason));
    EXPECT_EQ(reason, "not a regular file");
    // The same string is passed again, so the second check also shows that the earlier reason is
    // replaced.
    EXPECT_FALSE(StoreSnapshot::Read(directory.Path() / "missing", reason));
    EXPECT_EQ(reason, "No such file or directory");
}

}  // namespace
}  // namespace silkline
