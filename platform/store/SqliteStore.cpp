#include "platform/store/SqliteStore.h"

#include "platform/core/Log.h"
#include "platform/store/StoreSnapshot.h"
#include "platform/store/ValueCheck.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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

constexpr mode_t kFileMode = 0600;
constexpr mode_t kDirectoryMode = 0700;
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

// Warnings about stored values of the wrong type, and lines about damaged values: a file full
// of junk must not flood the log.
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
static_assert(kWalOpeningBlocks * static_cast<int64_t>(kZeroBlock) <= SqliteStore::kWalCapBytes);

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

std::string ShellWords(const std::vector<fs::path>& paths) {
    std::string words;
    for (const fs::path& path : paths)
        words += (words.empty() ? "" : " ") + ShellWord(path);
    return words;
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<fs::path>& paths) {
    std::string text;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) text += i + 1 == paths.size() ? " and " : ", ";
        text += paths[i].string();
    }
    return text;
}

// Free bytes on the file system that holds `path` for an unprivileged writer; nullopt when the
// system does not say.
std::optional<int64_t> FreeBytes(const fs::path& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

// The directory that the game names for itself. Any other is the player's choice (a directory
// given on the command line), which the store uses but never changes, nor tells anyone to.
bool IsGamesOwnDirectory(const fs::path& directory) {
    const fs::path own = SqliteStore::DefaultDataDirectory();
    std::error_code error;
    return !own.empty() && fs::equivalent(directory, own, error);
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

// Every part of the store that this process may not write: the directory (which must take new
// -wal and -shm files), the database and its companions, the lock file. Root passes every check
// but a read-only file system's.
std::vector<Unwritable> FindUnwritable(const fs::path& file) {
    std::vector<Unwritable> found;
    const fs::path directory = DirectoryOf(file);
    struct stat directoryInfo {};
    if (::stat(directory.c_str(), &directoryInfo) != 0 || !S_ISDIR(directoryInfo.st_mode)) {
        return found;  // no directory at all: opening says so
    }
    if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0 &&
        IsPermissionError(errno)) {
        found.push_back({directory, errno});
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
        if (IsPermissionError(errno)) found.push_back({candidate, errno});
    }
    return found;
}

// What is wrong, and what puts it right: commands that change the store's own files, or the
// game's own directory; a directory of the player's choosing is only ever named, never changed.
std::pair<std::string, std::string> DescribeUnwritable(const std::vector<Unwritable>& unwritable,
                                                       const fs::path& directory) {
    const uid_t me = ::geteuid();
    const std::string name = UserName(me);
    std::vector<fs::path> paths;
    std::vector<fs::path> foreign;
    std::vector<fs::path> unwritableFiles;
    std::optional<uid_t> owner;
    std::optional<uid_t> directoryOwner;
    bool readOnlySystem = false;
    for (const Unwritable& part : unwritable) {
        paths.push_back(part.path);
        readOnlySystem = readOnlySystem || part.error == EROFS;
        struct stat info {};
        if (::stat(part.path.c_str(), &info) != 0) continue;
        if (info.st_uid != me) owner = info.st_uid;
        if (S_ISDIR(info.st_mode)) {
            directoryOwner = info.st_uid;
            continue;
        }
        if (info.st_uid != me) foreign.push_back(part.path);
        // Another user's file that its owner may write needs only to be given back.
        if (info.st_uid == me || (info.st_mode & S_IWUSR) == 0)
            unwritableFiles.push_back(part.path);
    }
    const char* them = paths.size() == 1 ? "it" : "them";
    std::string problem =
        "Settings store cannot write " + Listed(paths) + " (" + ErrnoText(unwritable.front().error);
    if (owner) {
        problem += std::string("; ") + (paths.size() == 1 ? "it belongs" : "they belong") + " to " +
                   UserName(*owner);
    }
    problem += ")";
    if (readOnlySystem) {
        return {problem,
                "To fix it, choose a data directory on a writable file system with --data-dir"};
    }
    if (directoryOwner && !IsGamesOwnDirectory(directory)) {
        return {problem, "To fix it, choose another data directory with --data-dir (" +
                             directory.string() + " is not the game's to change)"};
    }
    if (directoryOwner && *directoryOwner != me) {
        return {problem, "To fix it, give the data directory back to " + name + ": sudo chown -R " +
                             name + " " + ShellWord(directory)};
    }
    std::vector<std::string> commands;
    if (directoryOwner) commands.push_back("chmod u+rwx " + ShellWord(directory));
    if (!foreign.empty()) commands.push_back("sudo chown " + name + " " + ShellWords(foreign));
    if (!unwritableFiles.empty()) commands.push_back("chmod u+rw " + ShellWords(unwritableFiles));
    std::string fix = foreign.empty()
                          ? std::string("To fix it, make ") + them + " writable: "
                          : std::string("To fix it, give ") + them + " back to " + name + ": ";
    for (size_t i = 0; i < commands.size(); ++i)
        fix += (i > 0 ? " && " : "") + commands[i];
    return {problem, fix};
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
    // Without a directory there is nothing to lock, read or write; its one line said so.
    if (path_.has_parent_path() && !CreateDataDirectory(path_.parent_path())) return;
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
        // Not damage (a full disk, an I/O error): the file stays, and what it holds is played.
        Close();
        cache_ = MemoryStore();
        std::string fix;
        const std::optional<int64_t> free = FreeBytes(DirectoryOf(path_));
        if (free && *free < kKeepFreeBytes) {
            fix = "To fix it, free some space on its disk (" + std::to_string(*free / 1024) +
                  " KiB are free), or choose another data directory with --data-dir";
        }
        ReadInMemory("Settings store cannot write " + path_.string() + " (" + reason + "): ", fix);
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
        if (Commit(key, ValueCheck::Of(key, value))) return;
    }
    Defer(key, value);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    cache_.SetString(key, value);
    if (state_ != State::Writing) return;
    if (CanWriteAtOnce()) {
        BindText(upsert_.get(), 2, value);
        if (Commit(key, ValueCheck::Of(key, value))) return;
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
    const std::string inMemory = "; settings are kept in memory only until the game quits";
    auto notADirectory = [&](const fs::path& part) {
        Log::Error("Settings store data directory " + directory.string() +
                   " cannot be made: " + (part == directory ? std::string("it") : part.string()) +
                   " is a file, not a directory" + inMemory);
        return false;
    };
    struct stat info {};
    if (::stat(directory.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) return notADirectory(directory);
        // A directory of the player's choosing (the current one, say) stays as it is: the
        // store's own files are owner-only whatever it is.
        if (IsGamesOwnDirectory(directory)) MakeOwnerOnly(directory);
        return true;
    }
    fs::path current;
    for (const fs::path& part : directory) {
        current /= part;
        if (::stat(current.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) continue;
            return notADirectory(current);
        }
        if (::mkdir(current.c_str(), kDirectoryMode) != 0) {
            const int error = errno;
            if (error == EEXIST && ::stat(current.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                continue;
            Log::Error("Settings store could not create the data directory " + directory.string() +
                       " (" + current.string() + ": " + ErrnoText(error) + ")" + inMemory);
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
    std::vector<Unwritable> unwritable = FindUnwritable(path_);
    if (unwritable.empty() && claim == DirectoryLock::Result::Unavailable) {
        if (IsPermissionError(lock_.Error())) {
            unwritable.push_back({directory / DirectoryLock::kFileName, lock_.Error()});
        } else {
            Log::Warning("Settings store could not lock " + directory.string() + " (" +
                         ErrnoText(lock_.Error()) +
                         "); a second process using it at the same time could lose settings");
        }
    }
    if (unwritable.empty()) return true;
    const auto [problem, fix] = DescribeUnwritable(unwritable, directory);
    ReadInMemory(problem + ": ", fix);
    return false;
}

void SqliteStore::ReadInMemory(const std::string& problem, const std::string& fix) {
    // Not damage: the file stays as it is, and whatever can be read from it is played with.
    state_ = State::ReadOnly;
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

bool SqliteStore::LoadImage(std::vector<uint8_t> bytes, std::string& reason) {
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
    return CheckAndLoad(raw, reason) == OpenResult::Opened;
}

SqliteStore::OpenResult SqliteStore::Open(std::string& reason) {
    OpenResult result = PrepareFile(reason);
    if (result != OpenResult::Opened) return result;
    result = OpenConnection(frame_, false, reason);
    if (result != OpenResult::Opened) return result;
    result = CheckAndLoad(frame_.get(), reason);
    if (result != OpenResult::Opened) return result;
    // The copy of a file with damaged values is made before anything writes to it.
    std::optional<fs::path> damagedCopy;
    if (!damagedKeys_.empty()) damagedCopy = KeepDamagedCopy();
    result = PrepareWrites(reason);
    if (result != OpenResult::Opened) return result;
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
    if (result != OpenResult::Opened) return OpenResult::Failed;
    if (Prepare(background_.get(), kUpsert, backgroundUpsert_) != SQLITE_OK) {
        reason = ConnectionError(background_.get());
        return OpenResult::Failed;
    }
    // Opening may wait for another process; a set may not.
    sqlite3_busy_handler(frame_.get(), &SqliteStore::WaitOnFrame, this);
    sqlite3_wal_hook(frame_.get(), &SqliteStore::CountWalFrames, this);
    sqlite3_wal_hook(background_.get(), &SqliteStore::CountWalFrames, this);
    ReserveWal(true);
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
        return exists && error == EISDIR ? OpenResult::Unusable : OpenResult::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        reason = "not a regular file";
        return OpenResult::Unusable;
    }
    if (ours && (info.st_mode & 07777) != kFileMode && ::fchmod(fd, kFileMode) != 0) {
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
        // checkpoints, by hand. When the WAL starts over, SQLite truncates it to the cap. These
        // are the first statements to read the file, so a file that is no database shows here.
        const std::string setup =
            "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; PRAGMA journal_size_limit=" +
            std::to_string(kWalCapBytes);
        code = sqlite3_exec(raw, setup.c_str(), nullptr, nullptr, nullptr);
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
        return OpenResult::Unusable;
    }

    code = Prepare(db, kSettingsEntry, statement);
    if (code != SQLITE_OK) return Failure(db, code, reason);
    code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW && code != SQLITE_DONE) return Failure(db, code, reason);
    tableExists_ = code == SQLITE_ROW;
    if (tableExists_ && ColumnText(statement.get(), 0) != "table") {
        reason = "its settings entry is not a table";
        return OpenResult::Unusable;
    }
    if (!tableExists_) return OpenResult::Opened;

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
        return OpenResult::Unusable;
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
        if (const OpenResult added = AddChecks(reason); added != OpenResult::Opened) return added;
    }
    if ((code = Prepare(db, kUpsert, upsert_)) != SQLITE_OK) return Failure(db, code, reason);
    if ((code = Prepare(db, "BEGIN IMMEDIATE", begin_)) != SQLITE_OK)
        return Failure(db, code, reason);
    if ((code = Prepare(db, "COMMIT", commit_)) != SQLITE_OK) return Failure(db, code, reason);
    return OpenResult::Opened;
}

SqliteStore::OpenResult SqliteStore::AddChecks(std::string& reason) {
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
        const Value* value = cache_.Find(key);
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
        const OpenResult result = Failure(db, code, reason);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return result;
    }
    hasChecks_ = checksRequired_ = true;
    return OpenResult::Opened;
}

void SqliteStore::Load(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
        Warn("Settings store ignores a row whose key is not text");
        return;
    }
    const std::string_view key = ColumnText(row, 0);
    std::optional<Value> value;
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
        Warn("Settings store ignores the value of \"" + Log::Escape(key) +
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

fs::path SqliteStore::FreeAsideName() const {
    const fs::path base = WithSuffix(path_, ".corrupt-" + UtcStamp(options_.wallClock()));
    auto taken = [](const fs::path& candidate) {
        std::error_code error;
        if (fs::exists(fs::symlink_status(candidate, error))) return true;
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            if (fs::exists(fs::symlink_status(WithSuffix(candidate, suffix), error))) return true;
        }
        return false;
    };
    fs::path aside = base;
    for (int n = 1; taken(aside); ++n)
        aside = WithSuffix(base, "-" + std::to_string(n));
    return aside;
}

bool SqliteStore::MoveAside(const std::string& reason) {
    const fs::path aside = FreeAsideName();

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

std::optional<fs::path> SqliteStore::KeepDamagedCopy() {
    // A page-for-page copy through SQLite's backup: the file itself stays in use, and a
    // descriptor of the store's own on it would drop SQLite's locks when it closed.
    const fs::path aside = FreeAsideName();
    const int fd =
        ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (fd < 0) return std::nullopt;
    ::close(fd);
    bool copied = false;
    {
        sqlite3* raw = nullptr;
        const int code = sqlite3_open_v2(aside.c_str(), &raw,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        Connection copy(raw);
        if (code == SQLITE_OK) {
            sqlite3_backup* backup = sqlite3_backup_init(raw, "main", frame_.get(), "main");
            copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            if (sqlite3_backup_finish(backup) != SQLITE_OK) copied = false;
        }
    }
    if (copied) return aside;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        ::unlink(WithSuffix(aside, suffix).c_str());
    return std::nullopt;
}

bool SqliteStore::DropDamaged() {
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

void SqliteStore::ReportDamage(const std::string& outcome) {
    int named = 0;
    for (const std::string& key : damagedKeys_) {
        if (named++ == kNamedWarnings) break;
        Log::Error("Settings store value of \"" + Log::Escape(key) + "\" in " + path_.string() +
                   " is damaged (it disagrees with its check), so it reads as the default" +
                   outcome);
    }
    if (damagedKeys_.size() > static_cast<size_t>(kNamedWarnings)) {
        Log::Error("Settings store found " + std::to_string(damagedKeys_.size() - kNamedWarnings) +
                   " more damaged values in " + path_.string() + ", not named one by one");
    }
}

void SqliteStore::TruncateLeftoverWal() {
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
    Warn("Settings store reads \"" + Log::Escape(key) + "\" as " +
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

bool SqliteStore::Commit(std::string_view key, int64_t check) {
    sqlite3_stmt* statement = upsert_.get();
    BindText(statement, 1, key);
    sqlite3_bind_int64(statement, 3, check);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) {
        sqlite3_reset(statement);
        NoteCommit();
        ReserveWal(false);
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

void SqliteStore::ReserveWal(bool opening) {
    // A commit that appends to the WAL past its end makes the file system allocate a block and
    // grow the file, which costs a commit about a third more than overwriting a block that is
    // already there. SQLite reuses the WAL from its start only once a checkpoint has copied all
    // of it back, which a checkpoint running beside a burst of sets never does; so the WAL is
    // kept a few hundred kilobytes ahead of its last frame in written zeros, in chunks. Frames
    // past the last valid one are ignored by SQLite, which is what makes zeros there harmless,
    // and they are only written while this connection holds the write lock, so no writer of
    // this process or another appends meanwhile.
    //
    // The zeros come from space that is free beyond kKeepFreeBytes: on a disk that is nearly
    // full, the database's own growth and every other program come first. What opening reserves
    // stays within the cap; a top-up only keeps a chunk ahead of frames that a burst of sets has
    // taken past it (it would cost every such set a third more), and SQLite cuts the WAL back to
    // the cap when it next starts over.
    const int64_t used = kWalHeaderBytes + walFrames_.load(std::memory_order_relaxed) *
                                               static_cast<int64_t>(walFrameBytes_);
    const int64_t chunk = static_cast<int64_t>(kZeroBlock) * kWalChunkBlocks;
    if (walReserved_ >= used + kWalLowWater || deferring_) return;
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
    // Until the WAL has grown by another chunk, unless zeros go in now.
    walReserved_ = used + chunk;
    if (walFd_ >= 0 && ::fstat(walFd_, &opened) == 0 && S_ISREG(opened.st_mode)) {
        const int64_t end = opened.st_size;
        // Opening wants its megabyte ahead of the last frame, and reuses what lies there already
        // (zeros, or frames from before the WAL last started over); a top-up adds a chunk.
        const int64_t opensAhead = static_cast<int64_t>(kZeroBlock) * kWalOpeningBlocks;
        const int64_t wanted = opening ? std::min(used + opensAhead, kWalCapBytes) : end + chunk;
        int64_t bytes = std::max<int64_t>(wanted - end, 0);
        bytes = (bytes + static_cast<int64_t>(kZeroBlock) - 1) / static_cast<int64_t>(kZeroBlock) *
                static_cast<int64_t>(kZeroBlock);
        struct statvfs space {};
        if (bytes > 0 && ::fstatvfs(walFd_, &space) == 0) {
            const int64_t free =
                static_cast<int64_t>(space.f_bavail) * static_cast<int64_t>(space.f_frsize);
            const int64_t allowed = std::max<int64_t>(free - kKeepFreeBytes, 0);
            if (allowed < bytes) {
                bytes =
                    allowed / static_cast<int64_t>(kZeroBlock) * static_cast<int64_t>(kZeroBlock);
                if (!walSpaceWarned_) {
                    walSpaceWarned_ = true;
                    Log::Warning("Settings store keeps " +
                                 (bytes == 0
                                      ? std::string("no room")
                                      : "only " + std::to_string(bytes / 1024) + " KiB of room") +
                                 " ahead in " + wal.string() + ": its disk has " +
                                 std::to_string(free / 1024) + " KiB free, and the last " +
                                 std::to_string(kKeepFreeBytes / 1024) +
                                 " KiB are left to the database and to other programs");
                }
            }
        }
        if (bytes > 0) {
            std::array<iovec, kWalOpeningBlocks> zeros;
            for (iovec& block : zeros)
                block = iovec{const_cast<char*>(kZeros.data()), kZeros.size()};
            const int count = static_cast<int>(
                std::min<int64_t>(bytes / static_cast<int64_t>(kZeroBlock), kWalOpeningBlocks));
            const ssize_t written = ::pwritev(walFd_, zeros.data(), count, end);
            if (written == static_cast<ssize_t>(count * kZeroBlock)) {
                walReserved_ = end + written;
            } else if (::ftruncate(walFd_, end) != 0) {
                // A short write (the disk filled meanwhile) gives back what it took; only zeros
                // past the end it found are cut.
                walReserved_ = end + std::max<ssize_t>(written, 0);
            }
        } else if (end >= wanted) {
            walReserved_ = end;
        }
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
        sqlite3_bind_int64(upsert, 3, ValueCheck::Of(entry->first, entry->second.value));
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
