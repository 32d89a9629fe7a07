// Opening a store: the checks, in an order that leaves the file untouched until it has passed
// them; loading; and reading a store that cannot be written (Opening.h).

#include "platform/store/detail/Opening.h"

#include "platform/core/Log.h"
#include "platform/store/StoreSnapshot.h"
#include "platform/store/ValueCheck.h"
#include "platform/store/detail/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace silkline::store {

namespace fs = std::filesystem;

namespace {

// No column affinity on value: an integer stays INTEGER and a string stays TEXT, so a key read
// as the other type can be told apart and answered with the default. WITHOUT ROWID keeps the
// table a single b-tree, so an upsert touches one page instead of a table page and an index page.
// The checksum is the row's ValueCheck; stores written before it have no such column.
constexpr char kCreateTable[] =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value, checksum INTEGER) WITHOUT ROWID";
constexpr char kUpsert[] =
    "INSERT INTO settings(key, value, checksum) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value, checksum = excluded.checksum";
constexpr char kSelectAll[] = "SELECT key, value FROM settings";
constexpr char kSelectAllChecked[] = "SELECT key, value, checksum FROM settings";
// The file's user_version once every value in it has a check.
constexpr int kCheckedVersion = 1;
constexpr char kSettingsEntry[] =
    "SELECT type FROM sqlite_master WHERE name = 'settings' COLLATE NOCASE AND type <> 'trigger'";

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

// Damage to the file itself, as opposed to a condition (a lock, a full disk, an I/O error, a
// permission) that says nothing about its contents and must never cost the player the file.
// Every statement the store runs while opening is fixed and known to be valid, so a plain
// SQLITE_ERROR there comes from the file too: SQLite's "unsupported file format", for one, or a
// schema this SQLite cannot read.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           primary == SQLITE_ERROR;
}

// What a failed call on `db` means for the opening, with SQLite's words for it in `reason`.
Opening::Result Failure(sqlite3* db, int code, std::string& reason) {
    reason = ConnectionError(db);
    return IsDamage(code) ? Opening::Result::Unusable : Opening::Result::Failed;
}

// Leaves an owner-only mode on a file that exists as a regular file; SQLite gives the -wal and
// -shm files the database file's mode only when it creates them, so leftovers keep theirs.
void RestrictExisting(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if ((info.st_mode & 07777) == kFileMode) return;
    if (::chmod(path.c_str(), kFileMode) != 0) {
        Log::Warning("Settings store could not make " + path.string() +
                     " readable by its owner only: " + ErrnoText(errno));
    }
}

}  // namespace

Opening::Opening(const fs::path& path, const SqliteStore::Options& options, MemoryStore& cache,
                 Warnings& warnings)
    : path_(path), options_(options), cache_(cache), warnings_(warnings), aside_(path, options) {}

Opening::Result Opening::Open(std::string& reason) {
    Result result = PrepareFile(reason);
    if (result != Result::Opened) return result;
    result = OpenConnection(frame_, false, reason);
    if (result != Result::Opened) return result;
    result = CheckAndLoad(frame_.get(), reason);
    if (result != Result::Opened) return result;
    // The copy of a file with damaged values is made before anything writes to it.
    std::optional<fs::path> damagedCopy;
    if (!damagedKeys_.empty()) damagedCopy = aside_.KeepCopy(frame_.get());
    result = PrepareWrites(reason);
    if (result != Result::Opened) return result;
    if (!damagedKeys_.empty()) {
        // Gone from the file once a copy keeps them, so that the next run does not find them
        // again; without a copy they stay, to be written over when the game sets their keys.
        const bool dropped = damagedCopy && DropDamaged();
        ReportDamage(damagedCopy ? "; the file as it was is kept as " + damagedCopy->string()
                                 : "; no copy of the file could be kept aside");
        if (dropped) damagedKeys_.clear();
    }
    TruncateLeftoverWal();
    // The background connection is opened here, before its thread exists, so that a failure
    // shows at once; from then on only that thread uses it. The file has passed its checks by
    // now, so a failure here says nothing about its contents.
    result = OpenConnection(background_, true, reason);
    if (result != Result::Opened) return Result::Failed;
    if (Prepare(background_.get(), kUpsert, backgroundUpsert_) != SQLITE_OK) {
        reason = ConnectionError(background_.get());
        return Result::Failed;
    }
    return Result::Opened;
}

void Opening::Abandon() {
    begin_.reset();
    commit_.reset();
    upsert_.reset();
    backgroundUpsert_.reset();
    background_.reset();
    frame_.reset();
    cache_ = MemoryStore();
}

Opening::Connections Opening::Take() {
    Connections connections;
    connections.frame = std::move(frame_);
    connections.upsert = std::move(upsert_);
    connections.begin = std::move(begin_);
    connections.commit = std::move(commit_);
    connections.background = std::move(background_);
    connections.backgroundUpsert = std::move(backgroundUpsert_);
    connections.walFrameBytes = walFrameBytes_;
    return connections;
}

Opening::Result Opening::PrepareFile(std::string& reason) {
    // A directory (or anything else) where SQLite expects its -wal or -shm would keep every
    // open failing: that is damage to the store as a whole.
    for (const char* suffix : kCompanionSuffixes) {
        struct stat info {};
        if (::stat(WithSuffix(path_, suffix).c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            reason = std::string("its ") + suffix + " is not a regular file";
            return Result::Unusable;
        }
    }
    // A store that is a symbolic link is used where it points, but a file outside the data
    // directory is not the store's to change the mode of.
    bool ours = true;
    struct stat link {};
    if (::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code error;
        const fs::path target = fs::canonical(path_, error);
        std::error_code directoryError;
        const fs::path directory = fs::canonical(DirectoryOf(path_), directoryError);
        ours = !error && !directoryError && target.parent_path() == directory;
    }
    // Created here rather than by SQLite so that the file is owner-only from its first byte;
    // SQLite then gives the -wal and -shm files it creates the same mode.
    const int fd =
        ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kFileMode);
    if (fd < 0) {
        const int error = errno;
        reason = ErrnoText(error);
        struct stat info {};
        const bool exists = ::lstat(path_.c_str(), &info) == 0;
        // A directory in the file's place is no store; a permission problem was found before.
        return exists && error == EISDIR ? Result::Unusable : Result::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        reason = "not a regular file";
        return Result::Unusable;
    }
    if (ours && (info.st_mode & 07777) != kFileMode && ::fchmod(fd, kFileMode) != 0) {
        Log::Warning("Settings store could not make " + path_.string() +
                     " readable by its owner only: " + ErrnoText(errno));
    }
    ::close(fd);
    for (const char* suffix : kCompanionSuffixes)
        RestrictExisting(WithSuffix(path_, suffix));
    return Result::Opened;
}

Opening::Result Opening::OpenConnection(Connection& connection, bool checkpointOnClose,
                                        std::string& reason) const {
    sqlite3* raw = nullptr;
    // Each connection is used by one thread at a time, so SQLite's own mutexes are not needed.
    int code =
        sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    connection.reset(raw);
    if (code == SQLITE_OK) {
        // The frame connection does not checkpoint when it closes either. Besides keeping the
        // rule, that is what stops a close from copying a WAL into a damaged file that is about
        // to be moved aside. The background connection, closing last, does.
        if (!checkpointOnClose)
            sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(raw, static_cast<int>(options_.busyTimeout.count()));
        // NORMAL syncs nothing on commit, only at checkpoints. The background connection needs
        // it too: a checkpoint syncs the WAL according to the setting of the connection that
        // runs it. Automatic checkpoints are off on both; only the background thread
        // checkpoints, by hand. When the WAL starts over, SQLite truncates it to the cap. These
        // are the first statements to read the file, so a file that is no database shows here.
        const std::string setup =
            "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; PRAGMA journal_size_limit=" +
            std::to_string(SqliteStore::kWalCapBytes);
        code = sqlite3_exec(raw, setup.c_str(), nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK) return Result::Opened;
    const Result result = Failure(raw, code, reason);
    connection.reset();
    return result;
}

Opening::Result Opening::CheckAndLoad(sqlite3* db, std::string& reason) {
    // Nothing may write to a file before it is known to be usable, or the copy moved aside
    // would no longer be what the player had: every check and the loading come before the
    // first write (and closing the frame connection never checkpoints).
    //
    // The full check, not quick_check: only this one sees keys out of order, which would let
    // an upsert add a second row for a key. The file is a few kilobytes.
    tableExists_ = false;
    hasChecks_ = false;
    checksRequired_ = false;
    damagedKeys_.clear();
    Statement statement;
    int code = Prepare(db, "PRAGMA integrity_check", statement);
    if (code != SQLITE_OK) return Failure(db, code, reason);
    code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) return Failure(db, code, reason);
    if (const std::string_view verdict = ColumnText(statement.get(), 0); verdict != "ok") {
        // SQLite's findings come one a row, and a finding may span lines of its own: the reason
        // is one line of the first few.
        constexpr int kFindings = 3;
        std::string findings;
        for (int found = 0; code == SQLITE_ROW && found < kFindings; ++found) {
            std::string finding(ColumnText(statement.get(), 0));
            std::replace(finding.begin(), finding.end(), '\n', ' ');
            findings += (findings.empty() ? "" : "; ") + finding;
            code = sqlite3_step(statement.get());
        }
        if (code == SQLITE_ROW) findings += "; ...";
        reason = "failed its integrity check: " + findings;
        return Result::Unusable;
    }

    code = Prepare(db, kSettingsEntry, statement);
    if (code != SQLITE_OK) return Failure(db, code, reason);
    code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW && code != SQLITE_DONE) return Failure(db, code, reason);
    tableExists_ = code == SQLITE_ROW;
    if (tableExists_ && ColumnText(statement.get(), 0) != "table") {
        reason = "its settings entry is not a table";
        return Result::Unusable;
    }
    if (!tableExists_) return Result::Opened;

    // The columns must be exactly what the upsert and the typing rely on: a text key that is
    // the primary key, a value without affinity, which would otherwise turn the string "12" into
    // the integer 12, and the integer check, which a store written before checks lacks.
    code = Prepare(db, "PRAGMA table_info(settings)", statement);
    if (code != SQLITE_OK) return Failure(db, code, reason);
    int count = 0;
    bool shaped = true;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const std::string name(ColumnText(statement.get(), 1));
        const std::string type(ColumnText(statement.get(), 2));
        const int primary = sqlite3_column_int(statement.get(), 5);
        const bool keyColumn = count == 0 && name == "key" &&
                               sqlite3_stricmp(type.c_str(), "TEXT") == 0 && primary == 1;
        const bool valueColumn = count == 1 && name == "value" && type.empty() && primary == 0;
        const bool checkColumn = count == 2 && name == "checksum" &&
                                 sqlite3_stricmp(type.c_str(), "INTEGER") == 0 && primary == 0;
        shaped = shaped && (keyColumn || valueColumn || checkColumn);
        ++count;
    }
    if (code != SQLITE_DONE) return Failure(db, code, reason);
    if (!shaped || (count != 2 && count != 3)) {
        reason = "its settings table has an unexpected shape";
        return Result::Unusable;
    }
    hasChecks_ = count == 3;
    code = Prepare(db, "PRAGMA user_version", statement);
    if (code != SQLITE_OK) return Failure(db, code, reason);
    if ((code = sqlite3_step(statement.get())) != SQLITE_ROW) return Failure(db, code, reason);
    checksRequired_ = hasChecks_ && sqlite3_column_int(statement.get(), 0) >= kCheckedVersion;

    code = Prepare(db, hasChecks_ ? kSelectAllChecked : kSelectAll, statement);
    if (code != SQLITE_OK) return Failure(db, code, reason);
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW)
        Load(statement.get());
    warnings_.ReportUnnamed();
    if (code != SQLITE_DONE) return Failure(db, code, reason);
    return Result::Opened;
}

void Opening::Load(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
        warnings_.Warn("Settings store ignores a row whose key is not text");
        return;
    }
    const std::string_view key = ColumnText(row, 0);
    std::optional<MemoryStore::Value> value;
    switch (sqlite3_column_type(row, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 number = sqlite3_column_int64(row, 1);
            if (number >= std::numeric_limits<int32_t>::min() &&
                number <= std::numeric_limits<int32_t>::max()) {
                value = static_cast<int32_t>(number);
            }
            break;
        }
        case SQLITE_TEXT:
            value = std::string(ColumnText(row, 1));
            break;
        default:
            break;
    }
    if (!value) {
        warnings_.Warn("Settings store ignores the value of \"" + Log::Escape(key) +
                       "\": it is neither a 32-bit integer nor a string");
        return;
    }
    if (hasChecks_) {
        // No check is only allowed for a row from before the checks.
        const int type = sqlite3_column_type(row, 2);
        const bool agrees = type == SQLITE_NULL
                                ? !checksRequired_
                                : type == SQLITE_INTEGER &&
                                      sqlite3_column_int64(row, 2) == ValueCheck::Of(key, *value);
        if (!agrees) {
            damagedKeys_.emplace_back(key);
            return;
        }
    }
    if (const int32_t* number = std::get_if<int32_t>(&*value)) {
        cache_.SetInt(key, *number);
    } else {
        cache_.SetString(key, std::get<std::string>(*value));
    }
}

Opening::Result Opening::PrepareWrites(std::string& reason) {
    sqlite3* db = frame_.get();
    Statement statement;
    int code = Prepare(db, "PRAGMA journal_mode=WAL", statement);
    if (code != SQLITE_OK) return Failure(db, code, reason);
    code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) return Failure(db, code, reason);
    if (sqlite3_stricmp(std::string(ColumnText(statement.get(), 0)).c_str(), "wal") != 0) {
        // Still a working store, only one whose commits wait for the disk.
        Log::Warning("Settings store could not switch " + path_.string() +
                     " to WAL mode; every set will wait for the disk");
    }
    code = Prepare(db, "PRAGMA page_size", statement);
    if (code != SQLITE_OK) return Failure(db, code, reason);
    if ((code = sqlite3_step(statement.get())) != SQLITE_ROW) return Failure(db, code, reason);
    walFrameBytes_ = sqlite3_column_int64(statement.get(), 0) + 24;
    statement.reset();

    if (!tableExists_) {
        const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                                   "; PRAGMA user_version=" + std::to_string(kCheckedVersion) +
                                   "; COMMIT";
        code = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return Failure(db, code, reason);
        }
        tableExists_ = hasChecks_ = checksRequired_ = true;
    } else if (!checksRequired_) {
        if (const Result added = AddChecks(reason); added != Result::Opened) return added;
    }
    if ((code = Prepare(db, kUpsert, upsert_)) != SQLITE_OK) return Failure(db, code, reason);
    if ((code = Prepare(db, "BEGIN IMMEDIATE", begin_)) != SQLITE_OK)
        return Failure(db, code, reason);
    if ((code = Prepare(db, "COMMIT", commit_)) != SQLITE_OK) return Failure(db, code, reason);
    return Result::Opened;
}

Opening::Result Opening::AddChecks(std::string& reason) {
    // A store from before the checks: its values were read as they are, and from now on each has
    // a check. It all happens in one transaction, so that no store is left half checked, with
    // the version that says every value has one. Rows that are no 32-bit integer or string were
    // ignored, and stay without one.
    sqlite3* db = frame_.get();
    int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK && !hasChecks_) {
        code = sqlite3_exec(db, "ALTER TABLE settings ADD COLUMN checksum INTEGER", nullptr,
                            nullptr, nullptr);
    }
    Statement update;
    if (code == SQLITE_OK) {
        code = Prepare(db, "UPDATE settings SET checksum = ?2 WHERE key = ?1", update);
    }
    for (const std::string& key : cache_.Keys()) {
        if (code != SQLITE_OK) break;
        const MemoryStore::Value* value = cache_.Find(key);
        BindText(update.get(), 1, key);
        sqlite3_bind_int64(update.get(), 2, ValueCheck::Of(key, *value));
        code = sqlite3_step(update.get());
        if (code == SQLITE_DONE) code = SQLITE_OK;
        sqlite3_reset(update.get());
    }
    update.reset();
    if (code == SQLITE_OK) {
        const std::string version = "PRAGMA user_version=" + std::to_string(kCheckedVersion);
        code = sqlite3_exec(db, version.c_str(), nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        const Result result = Failure(db, code, reason);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return result;
    }
    hasChecks_ = checksRequired_ = true;
    return Result::Opened;
}

bool Opening::DropDamaged() {
    sqlite3* db = frame_.get();
    Statement remove;
    int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = Prepare(db, "DELETE FROM settings WHERE key = ?1", remove);
    for (const std::string& key : damagedKeys_) {
        if (code != SQLITE_OK) break;
        BindText(remove.get(), 1, key);
        code = sqlite3_step(remove.get());
        if (code == SQLITE_DONE) code = SQLITE_OK;
        sqlite3_reset(remove.get());
    }
    remove.reset();
    if (code == SQLITE_OK) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void Opening::ReportDamage(const std::string& outcome) {
    int named = 0;
    for (const std::string& key : damagedKeys_) {
        if (named++ == Warnings::kNamed) break;
        Log::Error("Settings store value of \"" + Log::Escape(key) + "\" in " + path_.string() +
                   " is damaged (it disagrees with its check), so it reads as the default" +
                   outcome);
    }
    if (damagedKeys_.size() > static_cast<size_t>(Warnings::kNamed)) {
        Log::Error("Settings store found " +
                   std::to_string(damagedKeys_.size() - Warnings::kNamed) +
                   " more damaged values in " + path_.string() + ", not named one by one");
    }
}

void Opening::TruncateLeftoverWal() {
    // A -wal at opening is what a run that did not close left behind. SQLite would keep using
    // it as it is, and the room reserved ahead in it would pile up run after run: it is copied
    // back and truncated now, before the first frame, while nothing else of the store runs. A
    // reader of another program's can stop that, and a full disk; then it stays for SQLite to
    // cut back to the cap when it next starts over.
    struct stat info {};
    if (::stat(WithSuffix(path_, "-wal").c_str(), &info) != 0 || info.st_size == 0) return;
    sqlite3_busy_timeout(frame_.get(), 0);
    sqlite3_wal_checkpoint_v2(frame_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(frame_.get(), static_cast<int>(options_.busyTimeout.count()));
}

void Opening::ReadInMemory(const std::string& problem, const std::string& fix) {
    // Not damage: the file stays as it is, and whatever can be read from it is played with.
    std::string outcome;
    struct stat info {};
    if (::lstat(path_.c_str(), &info) != 0) {
        outcome = "there are no saved settings yet, and nothing will be saved this session";
    } else {
        std::string reason;
        bool loaded = false;
        std::string walProblem;
        if (std::optional<StoreSnapshot::Image> image = StoreSnapshot::Read(path_, reason)) {
            walProblem = std::move(image->walProblem);
            loaded = LoadImage(std::move(image->bytes), reason);
        }
        if (!loaded) {
            cache_ = MemoryStore();
            damagedKeys_.clear();
        }
        const std::string unread =
            walProblem.empty()
                ? ""
                : " (not the latest, kept in its -wal, which cannot be read: " + walProblem + ")";
        outcome = loaded ? "its settings are read" + unread +
                               " but kept in memory only, so nothing is saved this session"
                         : "its settings cannot be read either (" + reason +
                               "), so this session starts without them and saves nothing";
    }
    Log::Error(problem + outcome + "." + (fix.empty() ? "" : " " + fix));
    if (!damagedKeys_.empty()) ReportDamage("; the file is left as it is");
}

bool Opening::LoadImage(std::vector<uint8_t> bytes, std::string& reason) {
    sqlite3* raw = nullptr;
    int code =
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (code != SQLITE_OK) {
        reason = ConnectionError(raw);
        return false;
    }
    if (bytes.empty()) return true;  // a file that was made and never written: no settings
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!copy) {
        reason = "out of memory";
        return false;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    code = sqlite3_deserialize(raw, "main", copy, size, size,
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (code != SQLITE_OK) {
        reason = ConnectionError(raw);
        return false;
    }
    return CheckAndLoad(raw, reason) == Result::Opened;
}

}  // namespace silkline::store
