// What callers of the SQLite store see: the order in which opening tries the file and falls back
// (moved aside, read-only, in memory), the data directory and its claim, and the reads, which
// come from memory. The parts that meet SQLite are in platform/store/detail.

#include "platform/store/SqliteStore.h"

#include "platform/core/Log.h"
#include "platform/store/detail/Aside.h"
#include "platform/store/detail/Background.h"
#include "platform/store/detail/Files.h"
#include "platform/store/detail/FrameWriter.h"
#include "platform/store/detail/Opening.h"
#include "platform/store/detail/Unwritable.h"
#include "platform/store/detail/WalRoom.h"
#include "platform/store/detail/Warnings.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace silkline {

namespace fs = std::filesystem;
using store::DirectoryOf;
using store::ErrnoText;
using store::IsGamesOwnDirectory;
using store::Opening;

namespace {

constexpr mode_t kDirectoryMode = 0700;

std::string Octal(mode_t mode) {
    char text[16];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Free bytes on the file system that holds `path` for an unprivileged writer; nullopt when the
// system does not say.
std::optional<int64_t> FreeBytes(const fs::path& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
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

}  // namespace

SqliteStore::SqliteStore(fs::path path) : SqliteStore(std::move(path), Options{}) {}

SqliteStore::SqliteStore(fs::path path, Options options)
    : path_(std::move(path)),
      options_(std::move(options)),
      warnings_(std::make_unique<store::Warnings>()) {
    if (!options_.wallClock) options_.wallClock = [] { return std::chrono::system_clock::now(); };
    // Without a directory there is nothing to lock, read or write; its one line said so.
    if (path_.has_parent_path() && !CreateDataDirectory(path_.parent_path())) return;
    Opening opening(path_, options_, cache_, *warnings_);
    if (!ClaimDirectory(opening)) return;

    std::string reason;
    Opening::Result result = opening.Open(reason);
    if (result == Opening::Result::Unusable) {
        opening.Abandon();
        if (!store::Aside(path_, options_).MoveStore(reason)) return;
        result = opening.Open(reason);
    }
    if (result != Opening::Result::Opened) {
        // Not damage (a full disk, an I/O error): the file stays, and what it holds is played.
        opening.Abandon();
        std::string fix;
        const std::optional<int64_t> free = FreeBytes(DirectoryOf(path_));
        if (free && *free < kKeepFreeBytes) {
            fix = "To fix it, free some space on its disk (" + std::to_string(*free / 1024) +
                  " KiB are free), or choose another data directory with --data-dir";
        }
        ReadInMemory(opening,
                     "Settings store cannot write " + path_.string() + " (" + reason + "): ", fix);
        return;
    }
    Opening::Connections opened = opening.Take();
    wal_ = std::make_unique<store::WalRoom>(store::WithSuffix(path_, "-wal"), opened.walFrameBytes);
    background_ = std::make_unique<store::Background>(path_, options_, std::move(opened.background),
                                                      std::move(opened.backgroundUpsert), *wal_);
    writer_ = std::make_unique<store::FrameWriter>(path_, options_, opened, *background_, *wal_);
    writer_->ReserveWal(true);
    state_ = State::Writing;
    background_->Start();
}

SqliteStore::~SqliteStore() {
    warnings_->ReportUnnamed();
    // The frame connection closes first, so that the last close, which checkpoints and removes
    // the WAL, is the background connection's. What waits in memory is the background thread's
    // to write, before it stops.
    writer_.reset();
    background_.reset();
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t defaultValue) {
    const Value* found = cache_.Find(key);
    if (!found) return defaultValue;
    if (const int32_t* value = std::get_if<int32_t>(found)) return *value;
    warnings_->WrongType(key, true, std::to_string(defaultValue));
    return defaultValue;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
    const Value* found = cache_.Find(key);
    if (!found) return std::string(defaultValue);
    if (const std::string* value = std::get_if<std::string>(found)) return *value;
    warnings_->WrongType(key, false, "\"" + std::string(defaultValue) + "\"");
    return std::string(defaultValue);
}

bool SqliteStore::HasKey(std::string_view key) {
    return cache_.HasKey(key);
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
    cache_.SetInt(key, value);
    if (state_ == State::Writing) writer_->SetInt(key, value);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    cache_.SetString(key, value);
    if (state_ == State::Writing) writer_->SetString(key, value);
}

void SqliteStore::Save() {
    if (state_ == State::Writing) background_->Save();
}

void SqliteStore::Flush() {
    if (background_) background_->Flush();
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

bool SqliteStore::ClaimDirectory(Opening& opening) {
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
    std::vector<store::Unwritable> unwritable = store::FindUnwritable(path_);
    if (unwritable.empty() && claim == DirectoryLock::Result::Unavailable) {
        if (store::IsPermissionError(lock_.Error())) {
            unwritable.push_back({directory / DirectoryLock::kFileName, lock_.Error()});
        } else {
            Log::Warning("Settings store could not lock " + directory.string() + " (" +
                         ErrnoText(lock_.Error()) +
                         "); a second process using it at the same time could lose settings");
        }
    }
    if (unwritable.empty()) return true;
    const auto [problem, fix] = store::DescribeUnwritable(unwritable, directory);
    ReadInMemory(opening, problem + ": ", fix);
    return false;
}

void SqliteStore::ReadInMemory(Opening& opening, const std::string& problem,
                               const std::string& fix) {
    state_ = State::ReadOnly;
    opening.ReadInMemory(problem, fix);
}

}  // namespace silkline
