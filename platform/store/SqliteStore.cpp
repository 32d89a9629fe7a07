#include "platform/store/SqliteStore.h"

#include "platform/core/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace silkline {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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
constexpr char kSettingsEntry[] =
    "SELECT type FROM sqlite_master WHERE name = 'settings' COLLATE NOCASE AND type <> 'trigger'";

constexpr mode_t kFileMode = 0600;
constexpr mode_t kDirectoryMode = 0700;
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

// Warnings about stored values of the wrong type: a file full of junk must not flood the log.
constexpr int kNamedWarnings = 20;

// The WAL is kept this far ahead of its last frame in written blocks (see ReserveWal): opening
// writes what a checkpoint period of single-page commits fills, later sets top it up by a chunk
// small enough that writing it stays well within a frame's millisecond.
constexpr int64_t kWalHeaderBytes = 32;
constexpr int64_t kWalLowWater = 256 * 1024;
constexpr size_t kZeroBlock = 64 * 1024;
constexpr int kWalChunkBlocks = 4;
constexpr int kWalOpeningBlocks = 16;
const std::array<char, kZeroBlock> kZeros{};

// How long the background thread waits for a lock in one attempt at writing what waits in
// memory, and how long it pauses before the next; it stays responsive to saves and closing.
constexpr auto kWriteAttemptPatience = 100ms;
constexpr auto kWriteRetryPause = 100ms;

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

fs::path DirectoryOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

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

bool IsPermissionError(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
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

std::string Octal(mode_t mode) {
    char text[16];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

std::string UserName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name) {
        return found->pw_name;
    }
    return std::to_string(uid);
}

// A path as one word of a shell command that the player can paste.
std::string ShellWord(const fs::path& path) {
    const std::string text = path.string();
    const bool plain = !text.empty() && text.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789/._-+") == std::string::npos;
    if (plain) return text;
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A file URI for SQLite, every byte outside the unreserved set percent-encoded.
std::string FileUri(const fs::path& path, std::string_view query) {
    const fs::path absolute = fs::absolute(path);
    std::string uri = "file:";
    for (unsigned char c : absolute.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    uri += "?";
    uri += query;
    return uri;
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

// The data directory holds the player's progress and nothing that others should read or
// replace. A directory with the sticky bit is a shared one (a /tmp) that is not ours to close,
// and one that belongs to someone else is not ours to change.
void MakeOwnerOnly(const fs::path& directory) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0) return;
    const mode_t mode = info.st_mode & 07777;
    if ((mode & 077) == 0 || info.st_uid != ::geteuid()) return;
    if (mode & S_ISVTX) {
        Log::Warning("Settings store data directory " + directory.string() +
                     " is shared with other users (mode " + Octal(mode) + "); leaving it so");
        return;
    }
    if (::chmod(directory.c_str(), kDirectoryMode) != 0) {
        Log::Warning("Settings store could not make the data directory " + directory.string() +
                     " private to its owner (mode " + Octal(mode) + "): " + ErrnoText(errno));
        return;
    }
    Log::Warning("Settings store data directory " + directory.string() +
                 " was open to other users (mode " + Octal(mode) + "); it is now " +
                 Octal(kDirectoryMode));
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

struct Unwritable {
    fs::path path;
    int error;
};

// The first part of the store that this process may not write: the directory (which must take
// new -wal and -shm files), the database and its companions, the lock file. Root passes every
// check but a read-only file system's.
std::optional<Unwritable> FindUnwritable(const fs::path& file) {
    const fs::path directory = DirectoryOf(file);
    struct stat directoryInfo {};
    if (::stat(directory.c_str(), &directoryInfo) != 0 || !S_ISDIR(directoryInfo.st_mode)) {
        return std::nullopt;  // no directory at all: opening says so
    }
    if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0 &&
        IsPermissionError(errno)) {
        return Unwritable{directory, errno};
    }
    const fs::path candidates[] = {file, WithSuffix(file, "-wal"), WithSuffix(file, "-shm"),
                                   directory / DirectoryLock::kFileName};
    for (const fs::path& candidate : candidates) {
        struct stat info {};
        if (::stat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // No SQLite connection of this process has the file open yet, so this close cannot
        // drop a lock that SQLite holds on it.
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
            continue;
        }
        if (IsPermissionError(errno)) return Unwritable{candidate, errno};
    }
    return std::nullopt;
}

// What is wrong, and the command that puts it right.
std::pair<std::string, std::string> DescribeUnwritable(const Unwritable& unwritable,
                                                       const fs::path& directory) {
    std::string problem = "Settings store cannot write " + unwritable.path.string() + " (" +
                          ErrnoText(unwritable.error);
    if (unwritable.error == EROFS) {
        return {problem + ")", "To fix it, use a data directory on a writable file system"};
    }
    struct stat info {};
    const bool isDirectory = ::stat(unwritable.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    if (info.st_uid != ::geteuid()) {
        const std::string me = UserName(::geteuid());
        return {problem + "; it belongs to " + UserName(info.st_uid) + ")",
                "To fix it, give the data directory back to " + me + ": sudo chown -R " + me + " " +
                    ShellWord(directory)};
    }
    return {problem + ")", "To fix it, make it writable: chmod " +
                               std::string(isDirectory ? "u+rwx " : "u+rw ") +
                               ShellWord(unwritable.path)};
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
    if (!ClaimDirectory()) return;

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
    state_ = State::Writing;
    worker_ = std::thread([this] { RunBackground(); });
}

SqliteStore::~SqliteStore() {
    ReportUnnamedWarnings();
    // The frame connection closes first, so that the last close, which checkpoints and removes
    // the WAL, is the background connection's. What waits in memory is the background thread's
    // to write, before it stops.
    begin_.reset();
    commit_.reset();
    upsert_.reset();
    frame_.reset();
    if (walFd_ >= 0) ::close(walFd_);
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
    const Value* found = cache_.Find(key);
    if (!found) return defaultValue;
    if (const int32_t* value = std::get_if<int32_t>(found)) return *value;
    WarnAboutType(key, true, std::to_string(defaultValue));
    return defaultValue;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
    const Value* found = cache_.Find(key);
    if (!found) return std::string(defaultValue);
    if (const std::string* value = std::get_if<std::string>(found)) return *value;
    WarnAboutType(key, false, "\"" + std::string(defaultValue) + "\"");
    return std::string(defaultValue);
}

bool SqliteStore::HasKey(std::string_view key) {
    return cache_.HasKey(key);
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
    cache_.SetInt(key, value);
    if (state_ != State::Writing) return;
    if (CanWriteAtOnce()) {
        sqlite3_bind_int(upsert_.get(), 2, value);
        if (Commit(key)) return;
    }
    Defer(key, value);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    cache_.SetString(key, value);
    if (state_ != State::Writing) return;
    if (CanWriteAtOnce()) {
        BindText(upsert_.get(), 2, value);
        if (Commit(key)) return;
    }
    Defer(key, std::string(value));
}

void SqliteStore::Save() {
    if (state_ != State::Writing) return;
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
    if (fs::is_directory(directory, error)) {
        MakeOwnerOnly(directory);
        return true;
    }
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

bool SqliteStore::ClaimDirectory() {
    const fs::path directory = DirectoryOf(path_);
    const DirectoryLock::Result claim = lock_.Acquire(directory);
    if (claim == DirectoryLock::Result::HeldByOther) {
        // Two processes on one store would each write back what they read at the start, and the
        // last one to write would silently win; neither may touch it while the other runs.
        state_ = State::DirectoryInUse;
        const std::string holder =
            lock_.Holder() > 0 ? "process " + std::to_string(lock_.Holder()) : "another process";
        Log::Error("Settings store directory " + directory.string() + " is in use by " + holder +
                   "; only one process at a time can use it");
        return false;
    }
    std::optional<Unwritable> unwritable = FindUnwritable(path_);
    if (!unwritable && claim == DirectoryLock::Result::Unavailable) {
        if (IsPermissionError(lock_.Error())) {
            unwritable = Unwritable{directory / DirectoryLock::kFileName, lock_.Error()};
        } else {
            Log::Warning("Settings store could not lock " + directory.string() + " (" +
                         ErrnoText(lock_.Error()) +
                         "); a second process using it at the same time could lose settings");
        }
    }
    if (!unwritable) return true;
    const auto [problem, fix] = DescribeUnwritable(*unwritable, directory);
    OpenReadOnly(problem + ": ", fix);
    return false;
}

void SqliteStore::OpenReadOnly(const std::string& problem, const std::string& fix) {
    // Not damage: the file stays as it is, and whatever can be read from it is played with.
    state_ = State::ReadOnly;
    std::string outcome;
    struct stat info {};
    if (::lstat(path_.c_str(), &info) != 0) {
        outcome = "there are no saved settings yet, and nothing will be saved this session";
    } else {
        std::string reason = "it cannot be opened";
        bool loaded = false;
        // Immutable reading needs neither a -shm nor the right to create one, but sees nothing
        // of the WAL; it is the second choice.
        const std::string uris[] = {FileUri(path_, "mode=ro"), FileUri(path_, "immutable=1")};
        for (const std::string& uri : uris) {
            sqlite3* raw = nullptr;
            const int code = sqlite3_open_v2(
                uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                nullptr);
            Connection db(raw);
            if (code != SQLITE_OK) {
                reason = ConnectionError(raw);
                continue;
            }
            sqlite3_busy_timeout(raw, static_cast<int>(options_.busyTimeout.count()));
            if (CheckAndLoad(raw, reason) == OpenResult::Opened) {
                loaded = true;
                break;
            }
            cache_ = MemoryStore();
        }
        outcome = loaded ? "its settings are read but kept in memory only, so nothing is saved "
                           "this session"
                         : "its settings cannot be read either (" + reason +
                               "), so this session starts without them and saves nothing";
    }
    Log::Error(problem + outcome + ". " + fix);
}

SqliteStore::OpenResult SqliteStore::Open(std::string& reason) {
    OpenResult result = PrepareFile(reason);
    if (result != OpenResult::Opened) return result;
    result = OpenConnection(frame_, false, reason);
    if (result != OpenResult::Opened) return result;
    result = CheckAndLoad(frame_.get(), reason);
    if (result != OpenResult::Opened) return result;
    result = PrepareWrites(reason);
    if (result != OpenResult::Opened) return result;
    // The background connection is opened here, before its thread exists, so that a failure
    // shows at once; from then on only that thread uses it. The file has passed its checks by
    // now, so a failure here says nothing about its contents.
    result = OpenConnection(background_, true, reason);
    if (result != OpenResult::Opened) return OpenResult::Failed;
    if (Prepare(background_.get(), kUpsert, backgroundUpsert_) != SQLITE_OK) {
        reason = ConnectionError(background_.get());
        return OpenResult::Failed;
    }
    // Opening may wait for another process; a set may not.
    sqlite3_busy_handler(frame_.get(), &SqliteStore::WaitOnFrame, this);
    sqlite3_wal_hook(frame_.get(), &SqliteStore::CountWalFrames, this);
    sqlite3_wal_hook(background_.get(), &SqliteStore::CountWalFrames, this);
    ReserveWal(kWalOpeningBlocks);
    return OpenResult::Opened;
}

SqliteStore::OpenResult SqliteStore::PrepareFile(std::string& reason) {
    // A directory (or anything else) where SQLite expects its -wal or -shm would keep every
    // open failing: that is damage to the store as a whole.
    for (const char* suffix : kCompanionSuffixes) {
        struct stat info {};
        if (::stat(WithSuffix(path_, suffix).c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            reason = std::string("its ") + suffix + " is not a regular file";
            return OpenResult::Unusable;
        }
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
        return exists && error == EISDIR ? OpenResult::Unusable : OpenResult::Failed;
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
    const OpenResult result = Failure(raw, code, reason);
    connection.reset();
    return result;
}

SqliteStore::OpenResult SqliteStore::Failure(sqlite3* db, int code, std::string& reason) {
    reason = ConnectionError(db);
    return IsDamage(code) ? OpenResult::Unusable : OpenResult::Failed;
}

int SqliteStore::Prepare(sqlite3* db, const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    statement.reset(raw);
    return code;
}

SqliteStore::OpenResult SqliteStore::CheckAndLoad(sqlite3* db, std::string& reason) {
    // Nothing may write to a file before it is known to be usable, or the copy moved aside
    // would no longer be what the player had: every check and the loading come before the
    // first write (and closing the frame connection never checkpoints).
    //
    // The full check, not quick_check: only this one sees keys out of order, which would let
    // an upsert add a second row for a key. The file is a few kilobytes.
    Statement statement;
    int code = Prepare(db, "PRAGMA integrity_check", statement);
    if (code != SQLITE_OK) return Failure(db, code, reason);
    code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) return Failure(db, code, reason);
    if (const std::string_view verdict = ColumnText(statement.get(), 0); verdict != "ok") {
        reason = "failed its integrity check: " + std::string(verdict);
        return OpenResult::Unusable;
    }

    code = Prepare(db, kSettingsEntry, statement);
    if (code != SQLITE_OK) return Failure(db, code, reason);
    code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW && code != SQLITE_DONE) return Failure(db, code, reason);
    const bool tableExists = code == SQLITE_ROW;
    if (tableExists && ColumnText(statement.get(), 0) != "table") {
        reason = "its settings entry is not a table";
        return OpenResult::Unusable;
    }
    if (!tableExists) return OpenResult::Opened;

    // The columns must be exactly what the upsert and the typing rely on: a text key that is
    // the primary key, and a value without affinity, which would otherwise turn the string "12"
    // into the integer 12.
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
        shaped = shaped && (keyColumn || valueColumn);
        ++count;
    }
    if (code != SQLITE_DONE) return Failure(db, code, reason);
    if (!shaped || count != 2) {
        reason = "its settings table has an unexpected shape";
        return OpenResult::Unusable;
    }

    code = Prepare(db, kSelectAll, statement);
    if (code != SQLITE_OK) return Failure(db, code, reason);
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW)
        Load(statement.get());
    ReportUnnamedWarnings();
    if (code != SQLITE_DONE) return Failure(db, code, reason);
    return OpenResult::Opened;
}

SqliteStore::OpenResult SqliteStore::PrepareWrites(std::string& reason) {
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

    code = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return Failure(db, code, reason);
    if ((code = Prepare(db, kUpsert, upsert_)) != SQLITE_OK) return Failure(db, code, reason);
    if ((code = Prepare(db, "BEGIN IMMEDIATE", begin_)) != SQLITE_OK)
        return Failure(db, code, reason);
    if ((code = Prepare(db, "COMMIT", commit_)) != SQLITE_OK) return Failure(db, code, reason);
    return OpenResult::Opened;
}

void SqliteStore::Load(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
        Warn("Settings store ignores a row whose key is not text");
        return;
    }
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
    Warn("Settings store ignores the value of \"" + std::string(key) +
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

    auto fail = [&](const fs::path& file, int error) {
        Log::Error("Settings store file " + path_.string() + " is unusable (" + reason +
                   ") and could not be moved aside to " + aside.string() + " (" + file.string() +
                   ": " + ErrnoText(error) +
                   "); settings are kept in memory only until the game quits");
        return false;
    };
    // Every file gets its new name before any of them loses its old one, the -wal first: a
    // process that dies halfway leaves either the whole store where it was, or a complete copy
    // aside. A main file moved without its -wal would lose the rows that only the -wal holds,
    // and SQLite deletes a -wal that it finds without its database. Hard links give the new
    // names without taking the old ones; a directory, or a file system without hard links, is
    // renamed instead, in the same order.
    std::vector<fs::path> linked;
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const fs::path from = WithSuffix(path_, suffix);
        const fs::path to = WithSuffix(aside, suffix);
        struct stat info {};
        if (::lstat(from.c_str(), &info) != 0) continue;
        if (S_ISREG(info.st_mode) && ::link(from.c_str(), to.c_str()) == 0) {
            linked.push_back(from);
        } else if (::rename(from.c_str(), to.c_str()) != 0) {
            return fail(from, errno);
        }
        if (options_.movedAside) options_.movedAside(to);
    }
    // A -wal left beside the fresh file would be replayed into it, so the old names go in the
    // same order, and the store only starts afresh when all of them went.
    for (const fs::path& from : linked) {
        if (::unlink(from.c_str()) != 0 && errno != ENOENT) return fail(from, errno);
    }
    Log::Error("Settings store file " + path_.string() + " is unusable (" + reason +
               "); moved it to " + aside.string() + " and started a fresh one");
    return true;
}

void SqliteStore::Close() {
    begin_.reset();
    commit_.reset();
    upsert_.reset();
    backgroundUpsert_.reset();
    background_.reset();
    frame_.reset();
}

void SqliteStore::Warn(const std::string& text) {
    if (warningLines_ < kNamedWarnings) {
        ++warningLines_;
        Log::Warning(text);
    } else {
        ++unnamedWarnings_;
    }
}

void SqliteStore::WarnAboutType(std::string_view key, bool wantedInt,
                                const std::string& defaultText) {
    // Once per key: a component that reads its value every frame must not fill the log.
    if (warnedKeys_.find(key) != warnedKeys_.end()) return;
    warnedKeys_.emplace(key);
    Warn("Settings store reads \"" + std::string(key) + "\" as " +
         (wantedInt ? "an integer, but it holds a string" : "a string, but it holds an integer") +
         "; using " + defaultText + " instead");
}

void SqliteStore::ReportUnnamedWarnings() {
    if (unnamedWarnings_ == 0) return;
    Log::Warning("Settings store found " + std::to_string(unnamedWarnings_) +
                 " more values of the wrong type, not named one by one");
    unnamedWarnings_ = 0;
}

bool SqliteStore::CanWriteAtOnce() {
    if (!deferring_) return true;
    // Once a set has been left to the background thread, later ones follow it there until it
    // has written them all, so that an older value can never land after a newer one.
    std::lock_guard lock(mutex_);
    if (!waiting_.empty()) return false;
    deferring_ = false;
    writeFailing_ = false;
    return true;
}

bool SqliteStore::Commit(std::string_view key) {
    sqlite3_stmt* statement = upsert_.get();
    BindText(statement, 1, key);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) {
        sqlite3_reset(statement);
        NoteCommit();
        ReserveWal(kWalChunkBlocks);
        return true;
    }
    if (!writeFailing_) {
        // One line per run of failures: a lock that stays would otherwise log every frame.
        writeFailing_ = true;
        Log::Error("Settings store could not write \"" + std::string(key) + "\" to " +
                   path_.string() + " at once: " + sqlite3_errmsg(frame_.get()) +
                   "; keeping it in memory and writing it as soon as the file allows");
    }
    sqlite3_reset(statement);
    return false;
}

void SqliteStore::Defer(std::string_view key, Value value) {
    deferring_ = true;
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        first = waiting_.empty();
        const uint64_t version = ++waitingVersion_;
        if (auto found = waiting_.find(key); found != waiting_.end()) {
            found->second = Waiting{std::move(value), version};
        } else {
            waiting_.emplace(std::string(key), Waiting{std::move(value), version});
        }
        if (first) waitingAdded_ = true;
    }
    if (first) wake_.notify_one();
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

void SqliteStore::ReserveWal(int blocks) {
    // A commit that appends to the WAL past its end makes the file system allocate a block and
    // grow the file, which costs a commit about a third more than overwriting a block that is
    // already there. SQLite reuses the WAL from its start only once a checkpoint has copied all
    // of it back, which a checkpoint running beside a burst of sets never does; so the WAL is
    // kept a few hundred kilobytes ahead of its last frame in written zeros, in chunks. Frames
    // past the last valid one are ignored by SQLite, which is what makes zeros there harmless,
    // and they are only written while this connection holds the write lock, so no writer of
    // this process or another appends meanwhile.
    const int64_t used = kWalHeaderBytes + walFrames_.load(std::memory_order_relaxed) *
                                               static_cast<int64_t>(walFrameBytes_);
    if (walReserved_ - used >= kWalLowWater || deferring_) return;
    lockWaitAllowed_ = false;
    const int begun = sqlite3_step(begin_.get());
    sqlite3_reset(begin_.get());
    lockWaitAllowed_ = true;
    if (begun != SQLITE_DONE) return;

    const fs::path wal = WithSuffix(path_, "-wal");
    struct stat named {};
    struct stat opened {};
    const bool current = walFd_ >= 0 && ::fstat(walFd_, &opened) == 0 &&
                         ::stat(wal.c_str(), &named) == 0 && named.st_ino == opened.st_ino &&
                         named.st_dev == opened.st_dev;
    if (!current) {
        if (walFd_ >= 0) ::close(walFd_);
        // The -wal carries no POSIX lock of SQLite's (those are on the database and the -shm),
        // so a descriptor of this store's own cannot release one when it closes.
        walFd_ = ::open(wal.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    }
    if (walFd_ >= 0 && ::fstat(walFd_, &opened) == 0 && S_ISREG(opened.st_mode)) {
        std::array<iovec, kWalOpeningBlocks> zeros;
        for (iovec& block : zeros)
            block = iovec{const_cast<char*>(kZeros.data()), kZeros.size()};
        const ssize_t written =
            ::pwritev(walFd_, zeros.data(), std::min(blocks, kWalOpeningBlocks), opened.st_size);
        walReserved_ = opened.st_size + std::max<ssize_t>(written, 0);
    } else {
        // Nothing to reserve into: do not try again before the WAL has grown by a chunk.
        walReserved_ = used + static_cast<int64_t>(kZeroBlock) * blocks;
    }
    if (sqlite3_step(commit_.get()) != SQLITE_DONE) {
        sqlite3_reset(commit_.get());
        sqlite3_exec(frame_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    sqlite3_reset(commit_.get());
}

int SqliteStore::WaitOnFrame(void* self, int count) {
    // A lock held by someone else: wait a little, in short naps, and then let the set go to the
    // background thread rather than hold up the frame.
    auto& store = *static_cast<SqliteStore*>(self);
    if (!store.lockWaitAllowed_) return 0;
    constexpr auto kNap = 50us;
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) store.lockWaitStart_ = now;
    // A nap may oversleep by about its own length.
    if (now - store.lockWaitStart_ + 2 * kNap > store.options_.frameLockWait) return 0;
    std::this_thread::sleep_for(kNap);
    return 1;
}

int SqliteStore::CountWalFrames(void* self, sqlite3*, const char*, int frames) {
    static_cast<SqliteStore*>(self)->walFrames_.store(frames, std::memory_order_relaxed);
    return SQLITE_OK;
}

bool SqliteStore::CheckpointDue(std::chrono::steady_clock::time_point now) const {
    if (pendingCommits_ == 0) return false;
    if (options_.checkpointAfterCommits > 0 && pendingCommits_ >= options_.checkpointAfterCommits &&
        now >= countCheckpointAllowed_) {
        return true;
    }
    return options_.checkpointInterval.count() > 0 &&
           now >= firstPendingCommit_ + options_.checkpointInterval;
}

void SqliteStore::RunBackground() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mutex_);
    Clock::time_point retryAt = Clock::time_point::min();
    size_t writtenFromMemory = 0;
    for (;;) {
        auto due = [&] {
            const auto now = Clock::now();
            return stop_ || saveRequested_ || flushRequested_ > flushDone_ || CheckpointDue(now) ||
                   (!waiting_.empty() && (waitingAdded_ || now >= retryAt));
        };
        while (!due()) {
            // Re-evaluated after every wake-up: the first commit after a checkpoint is what
            // starts the interval.
            Clock::time_point until = Clock::time_point::max();
            if (pendingCommits_ > 0 && options_.checkpointInterval.count() > 0)
                until = firstPendingCommit_ + options_.checkpointInterval;
            if (options_.checkpointAfterCommits > 0 &&
                pendingCommits_ >= options_.checkpointAfterCommits)
                until = std::min(until, countCheckpointAllowed_);
            if (!waiting_.empty()) until = std::min(until, retryAt);
            if (until == Clock::time_point::max()) {
                wake_.wait(lock);
            } else {
                wake_.wait_until(lock, until);
            }
        }
        const bool stopping = stop_;
        const bool save = saveRequested_ || stopping;
        const uint64_t ticket = flushRequested_;
        saveRequested_ = false;
        waitingAdded_ = false;
        const WaitingMap snapshot = waiting_;
        lock.unlock();

        // What waits in memory goes first, so that a save covers it too. Closing tries for as
        // long as opening would have waited.
        bool written = true;
        if (!snapshot.empty()) {
            written = CommitWaiting(
                snapshot,
                stopping ? options_.busyTimeout : std::chrono::milliseconds(kWriteAttemptPatience));
        }
        lock.lock();
        bool drained = false;
        if (!snapshot.empty()) {
            if (written) {
                // A key set again meanwhile keeps its newer value waiting for the next round.
                for (const auto& [key, entry] : snapshot) {
                    auto found = waiting_.find(key);
                    if (found != waiting_.end() && found->second.version == entry.version)
                        waiting_.erase(found);
                }
                writtenFromMemory += snapshot.size();
                drained = waiting_.empty();
                if (pendingCommits_++ == 0) firstPendingCommit_ = Clock::now();
            } else {
                retryAt = Clock::now() + kWriteRetryPause;
            }
        }
        const bool checkpoint = save || CheckpointDue(Clock::now());
        if (checkpoint) pendingCommits_ = 0;
        lock.unlock();
        if (drained) {
            Log::Info("Settings store wrote the " + std::to_string(writtenFromMemory) +
                      " settings that waited in memory to " + path_.string());
            writtenFromMemory = 0;
        }
        if (checkpoint) Checkpoint(save);
        lock.lock();
        if (checkpoint) countCheckpointAllowed_ = Clock::now() + options_.checkpointInterval / 4;
        flushDone_ = ticket;
        done_.notify_all();
        if (stopping) break;
    }
    const size_t left = waiting_.size();
    lock.unlock();
    if (left > 0) {
        Log::Error("Settings store closes with " + std::to_string(left) +
                   " settings that could not be written to " + path_.string());
    }
    backgroundUpsert_.reset();
    background_.reset();
}

bool SqliteStore::CommitWaiting(const WaitingMap& waiting, std::chrono::milliseconds patience) {
    sqlite3* db = background_.get();
    sqlite3_busy_timeout(db, static_cast<int>(patience.count()));
    int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = backgroundUpsert_.get();
    for (auto entry = waiting.begin(); code == SQLITE_OK && entry != waiting.end(); ++entry) {
        BindText(upsert, 1, entry->first);
        if (const int32_t* number = std::get_if<int32_t>(&entry->second.value)) {
            sqlite3_bind_int(upsert, 2, *number);
        } else {
            BindText(upsert, 2, std::get<std::string>(entry->second.value));
        }
        code = sqlite3_step(upsert);
        if (code == SQLITE_DONE) code = SQLITE_OK;
        sqlite3_reset(upsert);
    }
    if (code == SQLITE_OK) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) {
        waitingFailing_ = false;
        return true;
    }
    const std::string error = ConnectionError(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // A lock is what the frame thread already reported; anything else is news, once.
    if ((code & 0xff) != SQLITE_BUSY && !waitingFailing_) {
        waitingFailing_ = true;
        Log::Error("Settings store could not write " + std::to_string(waiting.size()) +
                   " settings that wait in memory to " + path_.string() + ": " + error +
                   "; trying again");
    }
    return false;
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
