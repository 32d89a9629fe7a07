#include "platform/store/SqliteStore.h"

#include "platform/core/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace silkline {

namespace fs = std::filesystem;

namespace {

// No column affinity on value: an integer stays INTEGER and a string stays TEXT, so a key read
// as the other type can be told apart and answered with the default. WITHOUT ROWID keeps the
// table a single b-tree, so an upsert touches one page instead of a table page and an index page.
constexpr char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr char kUpsert[] =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr char kSelectAll[] = "SELECT key, value FROM settings";

constexpr mode_t kFileMode = 0600;
constexpr mode_t kDirectoryMode = 0700;
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// Damage to the file itself, as opposed to a condition (a lock, a full disk, an I/O error) that
// says nothing about its contents and must never cost the player the file.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string ErrnoText(int error) {
    return std::system_category().message(error);
}

std::string ConnectionError(sqlite3* connection) {
    return connection ? sqlite3_errmsg(connection) : "out of memory";
}

std::string UtcStamp(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
    // SQLITE_STATIC: the caller's text outlives the step that reads it.
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                        SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string_view(text, static_cast<size_t>(bytes)) : std::string_view();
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

fs::path HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home && fs::path(home).is_absolute()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && fs::path(found->pw_dir).is_absolute()) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

void SqliteStore::ConnectionCloser::operator()(sqlite3* connection) const {
    sqlite3_close_v2(connection);
}

void SqliteStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(fs::path path) : SqliteStore(std::move(path), Options{}) {}

SqliteStore::SqliteStore(fs::path path, Options options)
    : path_(std::move(path)), options_(std::move(options)) {
    if (!options_.wallClock) options_.wallClock = [] { return std::chrono::system_clock::now(); };
    if (path_.has_parent_path()) CreateDataDirectory(path_.parent_path());

    std::string reason;
    OpenResult result = Open(reason);
    if (result == OpenResult::Unusable) {
        Close();
        cache_ = MemoryStore();
        if (!MoveAside(reason)) return;
        result = Open(reason);
    }
    if (result != OpenResult::Opened) {
        Close();
        Log::Error("Settings store cannot use " + path_.string() + " (" + reason +
                   "); settings are kept in memory only until the game quits");
        return;
    }
    worker_ = std::thread([this] { RunBackground(); });
}

SqliteStore::~SqliteStore() {
    if (frame_ && !unsaved_.empty()) RetryUnsaved();
    if (!unsaved_.empty()) {
        Log::Error("Settings store closes with " + std::to_string(unsaved_.size()) +
                   " settings that could not be written to " + path_.string());
    }
    // The frame connection closes first, so that the last close, which checkpoints and removes
    // the WAL, is the background connection's.
    upsert_.reset();
    frame_.reset();
    if (worker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t defaultValue) {
    return cache_.GetInt(key, defaultValue);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
    return cache_.GetString(key, defaultValue);
}

bool SqliteStore::HasKey(std::string_view key) {
    return cache_.HasKey(key);
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
    cache_.SetInt(key, value);
    if (frame_) AfterWrite(key, WriteInt(key, value));
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    cache_.SetString(key, value);
    if (frame_) AfterWrite(key, WriteString(key, value));
}

void SqliteStore::Save() {
    if (!frame_) return;
    if (!unsaved_.empty()) RetryUnsaved();
    {
        std::lock_guard lock(mutex_);
        saveRequested_ = true;
    }
    wake_.notify_one();
}

void SqliteStore::Flush() {
    if (!worker_.joinable()) return;
    std::unique_lock lock(mutex_);
    const uint64_t ticket = ++flushRequested_;
    wake_.notify_one();
    done_.wait(lock, [&] { return flushDone_ >= ticket; });
}

fs::path SqliteStore::DefaultDataDirectory() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) {
        return fs::path(dataHome) / "silkline";
    }
    fs::path home = HomeDirectory();
    if (home.empty()) return {};
    return home / ".local" / "share" / "silkline";
}

bool SqliteStore::CreateDataDirectory(const fs::path& directory) {
    if (directory.empty()) return false;
    std::error_code error;
    if (fs::is_directory(directory, error)) return true;
    fs::path current;
    for (const fs::path& part : directory) {
        current /= part;
        if (fs::is_directory(current, error)) continue;
        if (::mkdir(current.c_str(), kDirectoryMode) != 0) {
            if (errno == EEXIST && fs::is_directory(current, error)) continue;
            Log::Error("Settings store could not create the directory " + current.string() + ": " +
                       ErrnoText(errno));
            return false;
        }
        // mkdir's mode passes through the umask; the directory is meant to be exactly 0700.
        ::chmod(current.c_str(), kDirectoryMode);
    }
    return true;
}

SqliteStore::OpenResult SqliteStore::Open(std::string& reason) {
    OpenResult result = PrepareFile(reason);
    if (result != OpenResult::Opened) return result;
    result = OpenConnection(frame_, false, reason);
    if (result != OpenResult::Opened) return result;
    result = CheckAndLoad(reason);
    if (result != OpenResult::Opened) return result;
    // The background connection is opened here, before its thread exists, so that a failure
    // shows at once; from then on only that thread uses it. The file has passed its checks by
    // now, so a failure here says nothing about its contents.
    result = OpenConnection(background_, true, reason);
    return result == OpenResult::Opened ? result : OpenResult::Failed;
}

SqliteStore::OpenResult SqliteStore::PrepareFile(std::string& reason) {
    // Created here rather than by SQLite so that the file is owner-only from its first byte;
    // SQLite then gives the -wal and -shm files it creates the same mode.
    const int fd =
        ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kFileMode);
    if (fd < 0) {
        const int error = errno;
        reason = ErrnoText(error);
        struct stat info {};
        const bool exists = ::lstat(path_.c_str(), &info) == 0;
        const bool unreadable = error == EACCES || error == EPERM || error == EISDIR;
        return exists && unreadable ? OpenResult::Unusable : OpenResult::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        reason = "not a regular file";
        return OpenResult::Unusable;
    }
    if ((info.st_mode & 07777) != kFileMode && ::fchmod(fd, kFileMode) != 0) {
        Log::Warning("Settings store could not make " + path_.string() +
                     " readable by its owner only: " + ErrnoText(errno));
    }
    ::close(fd);
    for (const char* suffix : kCompanionSuffixes)
        RestrictExisting(WithSuffix(path_, suffix));
    return OpenResult::Opened;
}

SqliteStore::OpenResult SqliteStore::OpenConnection(Connection& connection, bool checkpointOnClose,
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
        // checkpoints, by hand. These are the first statements to read the file, so a file that
        // is no database shows here.
        code = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr,
                            nullptr, nullptr);
    }
    if (code == SQLITE_OK) return OpenResult::Opened;
    reason = ConnectionError(raw);
    connection.reset();
    return IsDamage(code) ? OpenResult::Unusable : OpenResult::Failed;
}

SqliteStore::OpenResult SqliteStore::CheckAndLoad(std::string& reason) {
    sqlite3* db = frame_.get();
    // Nothing may write to a file before it is known to be usable, or the copy moved aside
    // would no longer be what the player had: every check and the loading come before the
    // first write (and closing the frame connection never checkpoints).
    auto fail = [&](int code) {
        reason = ConnectionError(db);
        return IsDamage(code) ? OpenResult::Unusable : OpenResult::Failed;
    };
    auto prepare = [&](const char* sql, Statement& statement) {
        sqlite3_stmt* raw = nullptr;
        const int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        statement.reset(raw);
        return code;
    };

    Statement statement;
    int code = prepare("PRAGMA quick_check", statement);
    if (code != SQLITE_OK) return fail(code);
    code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) return fail(code);
    if (const std::string_view verdict = ColumnText(statement.get(), 0); verdict != "ok") {
        reason = "failed its integrity check: " + std::string(verdict);
        return OpenResult::Unusable;
    }

    code = prepare(
        "SELECT type FROM sqlite_master WHERE name = 'settings' COLLATE NOCASE AND type <> "
        "'trigger'",
        statement);
    if (code != SQLITE_OK) return fail(code);
    code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW && code != SQLITE_DONE) return fail(code);
    const bool tableExists = code == SQLITE_ROW;
    if (tableExists && ColumnText(statement.get(), 0) != "table") {
        reason = "its settings entry is not a table";
        return OpenResult::Unusable;
    }

    if (tableExists) {
        // The columns must be exactly what the upsert and the typing rely on: a text key that
        // is the primary key, and a value without affinity, which would otherwise turn the
        // string "12" into the integer 12.
        code = prepare("PRAGMA table_info(settings)", statement);
        if (code != SQLITE_OK) return fail(code);
        int count = 0;
        bool shaped = true;
        while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
            const std::string name(ColumnText(statement.get(), 1));
            const std::string type(ColumnText(statement.get(), 2));
            const int primary = sqlite3_column_int(statement.get(), 5);
            const bool keyColumn = count == 0 && name == "key" &&
                                   sqlite3_stricmp(type.c_str(), "TEXT") == 0 && primary == 1;
            const bool valueColumn = count == 1 && name == "value" && type.empty() && primary == 0;
            shaped = shaped && (keyColumn || valueColumn);
            ++count;
        }
        if (code != SQLITE_DONE) return fail(code);
        if (!shaped || count != 2) {
            reason = "its settings table has an unexpected shape";
            return OpenResult::Unusable;
        }

        code = prepare(kSelectAll, statement);
        if (code != SQLITE_OK) return fail(code);
        while ((code = sqlite3_step(statement.get())) == SQLITE_ROW)
            Load(statement.get());
        if (code != SQLITE_DONE) return fail(code);
    }

    code = prepare("PRAGMA journal_mode=WAL", statement);
    if (code != SQLITE_OK) return fail(code);
    code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) return fail(code);
    if (sqlite3_stricmp(std::string(ColumnText(statement.get(), 0)).c_str(), "wal") != 0) {
        // Still a working store, only one whose commits wait for the disk.
        Log::Warning("Settings store could not switch " + path_.string() +
                     " to WAL mode; every set will wait for the disk");
    }
    statement.reset();

    if (!tableExists) {
        code = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return fail(code);
    }
    code = prepare(kUpsert, upsert_);
    if (code != SQLITE_OK) return fail(code);
    return OpenResult::Opened;
}

void SqliteStore::Load(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return;
    const std::string_view key = ColumnText(row, 0);
    switch (sqlite3_column_type(row, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(row, 1);
            if (value >= std::numeric_limits<int32_t>::min() &&
                value <= std::numeric_limits<int32_t>::max()) {
                cache_.SetInt(key, static_cast<int32_t>(value));
                return;
            }
            break;
        }
        case SQLITE_TEXT:
            cache_.SetString(key, ColumnText(row, 1));
            return;
        default:
            break;
    }
    Log::Warning("Settings store ignores the value of \"" + std::string(key) +
                 "\": it is neither a 32-bit integer nor a string");
}

bool SqliteStore::MoveAside(const std::string& reason) {
    const fs::path base = WithSuffix(path_, ".corrupt-" + UtcStamp(options_.wallClock()));
    auto taken = [](const fs::path& candidate) {
        std::error_code error;
        if (fs::exists(fs::symlink_status(candidate, error))) return true;
        for (const char* suffix : kCompanionSuffixes) {
            if (fs::exists(fs::symlink_status(WithSuffix(candidate, suffix), error))) return true;
        }
        return false;
    };
    fs::path aside = base;
    for (int n = 1; taken(aside); ++n)
        aside = WithSuffix(base, "-" + std::to_string(n));

    if (::rename(path_.c_str(), aside.c_str()) != 0) {
        Log::Error("Settings store file " + path_.string() + " is unusable (" + reason +
                   ") and could not be moved aside to " + aside.string() + ": " + ErrnoText(errno) +
                   "; settings are kept in memory only until the game quits");
        return false;
    }
    // A WAL left behind would be replayed into the fresh database, so the store only starts
    // afresh when the companions went along with the file.
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path from = WithSuffix(path_, suffix);
        struct stat info {};
        if (::lstat(from.c_str(), &info) != 0) continue;
        const fs::path to = WithSuffix(aside, suffix);
        if (::rename(from.c_str(), to.c_str()) != 0) {
            Log::Error("Settings store file " + path_.string() + " is unusable (" + reason +
                       "); moved it to " + aside.string() + " but could not move " + from.string() +
                       ": " + ErrnoText(errno) +
                       "; settings are kept in memory only until the game quits");
            return false;
        }
    }
    Log::Error("Settings store file " + path_.string() + " is unusable (" + reason +
               "); moved it to " + aside.string() + " and started a fresh one");
    return true;
}

void SqliteStore::Close() {
    upsert_.reset();
    background_.reset();
    frame_.reset();
}

bool SqliteStore::WriteInt(std::string_view key, int32_t value) {
    sqlite3_bind_int(upsert_.get(), 2, value);
    return Step(key);
}

bool SqliteStore::WriteString(std::string_view key, std::string_view value) {
    BindText(upsert_.get(), 2, value);
    return Step(key);
}

bool SqliteStore::Step(std::string_view key) {
    sqlite3_stmt* statement = upsert_.get();
    BindText(statement, 1, key);
    const int code = sqlite3_step(statement);
    const bool written = code == SQLITE_DONE;
    if (!written && !writeFailing_) {
        // One line per run of failures: a full disk would otherwise log every frame.
        Log::Error("Settings store could not write \"" + std::string(key) + "\" to " +
                   path_.string() + ": " + sqlite3_errmsg(frame_.get()) +
                   "; keeping it in memory and retrying with later writes");
    }
    sqlite3_reset(statement);
    return written;
}

void SqliteStore::AfterWrite(std::string_view key, bool written) {
    if (!written) {
        writeFailing_ = true;
        if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
        return;
    }
    NoteCommit();
    if (auto found = unsaved_.find(key); found != unsaved_.end()) unsaved_.erase(found);
    RetryUnsaved();
}

void SqliteStore::RetryUnsaved() {
    while (!unsaved_.empty()) {
        const std::string key = *unsaved_.begin();
        bool written = false;
        if (cache_.HoldsInt(key)) {
            written = WriteInt(key, cache_.GetInt(key));
        } else {
            const std::string value = cache_.GetString(key);
            written = WriteString(key, value);
        }
        if (!written) return;
        NoteCommit();
        unsaved_.erase(unsaved_.begin());
    }
    if (writeFailing_) {
        writeFailing_ = false;
        Log::Info("Settings store writes to " + path_.string() + " work again");
    }
}

void SqliteStore::NoteCommit() {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (pendingCommits_++ == 0) {
            firstPendingCommit_ = std::chrono::steady_clock::now();
            wake = options_.checkpointInterval.count() > 0;
        }
        if (pendingCommits_ == options_.checkpointAfterCommits) wake = true;
    }
    if (wake) wake_.notify_one();
}

bool SqliteStore::CheckpointDue(std::chrono::steady_clock::time_point now) const {
    if (pendingCommits_ == 0) return false;
    if (options_.checkpointAfterCommits > 0 && pendingCommits_ >= options_.checkpointAfterCommits) {
        return true;
    }
    return options_.checkpointInterval.count() > 0 &&
           now >= firstPendingCommit_ + options_.checkpointInterval;
}

void SqliteStore::RunBackground() {
    std::unique_lock lock(mutex_);
    for (;;) {
        auto due = [&] {
            return stop_ || saveRequested_ || flushRequested_ > flushDone_ ||
                   CheckpointDue(std::chrono::steady_clock::now());
        };
        while (!due()) {
            // Re-evaluated after every wake-up: the first commit after a checkpoint is what
            // starts the interval.
            if (pendingCommits_ > 0 && options_.checkpointInterval.count() > 0) {
                wake_.wait_until(lock, firstPendingCommit_ + options_.checkpointInterval);
            } else {
                wake_.wait(lock);
            }
        }
        const bool stopping = stop_;
        const bool save = saveRequested_ || stopping;
        const bool checkpoint = save || CheckpointDue(std::chrono::steady_clock::now());
        const uint64_t ticket = flushRequested_;
        saveRequested_ = false;
        if (checkpoint) pendingCommits_ = 0;
        lock.unlock();
        if (checkpoint) Checkpoint(save);
        lock.lock();
        flushDone_ = ticket;
        done_.notify_all();
        if (stopping) break;
    }
    lock.unlock();
    background_.reset();
}

void SqliteStore::Checkpoint(bool save) {
    // PASSIVE never takes the writer's lock, so the frame thread keeps committing meanwhile. It
    // syncs the WAL before copying frames back, which is what makes a save durable; frames a
    // concurrent reader still needs stay in the (synced) WAL until a later checkpoint.
    //
    // It can answer SQLITE_BUSY when it meets a commit halfway, and SQLite calls no busy
    // handler for it, so the waiting is done here, on this thread, within the same time limit.
    //
    // The WAL only starts over from its beginning, instead of growing, when a commit finds it
    // completely copied back; but a checkpoint copies only the frames that were there when it
    // began, and it runs for a few milliseconds (two fsyncs). So while commits came in during a
    // round, another round follows at once, with only those frames to copy; one that finishes
    // between two commits lets the next commit restart the WAL. A round that finds nothing new
    // costs no I/O.
    constexpr int kRounds = 4;
    const auto deadline = std::chrono::steady_clock::now() + options_.busyTimeout;
    std::chrono::microseconds pause(100);
    int code = SQLITE_OK;
    int previousFrames = -1;
    for (int round = 0; round < kRounds;) {
        int walFrames = 0;
        code = sqlite3_wal_checkpoint_v2(background_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                         &walFrames, nullptr);
        if ((code & 0xff) == SQLITE_BUSY && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(20000));
            continue;
        }
        if (code != SQLITE_OK || walFrames == previousFrames) break;
        previousFrames = walFrames;
        ++round;
    }
    if (code == SQLITE_OK) {
        checkpointFailing_ = false;
        return;
    }
    if (save) {
        Log::Error("Settings store could not save " + path_.string() + ": " +
                   sqlite3_errmsg(background_.get()));
    } else if (!checkpointFailing_) {
        Log::Error("Settings store could not checkpoint " + path_.string() + ": " +
                   sqlite3_errmsg(background_.get()));
    }
    checkpointFailing_ = true;
}

}  // namespace silkline
