// Moving an unusable store aside, and copying one with damaged values before they go (Aside.h).

#include "platform/store/detail/Aside.h"

#include "platform/core/Log.h"
#include "platform/store/detail/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>
#include <vector>

namespace silkline::store {

namespace fs = std::filesystem;

namespace {

std::string UtcStamp(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

fs::path Aside::FreeName() const {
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

bool Aside::MoveStore(const std::string& reason) const {
    const fs::path aside = FreeName();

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

std::optional<fs::path> Aside::KeepCopy(sqlite3* db) const {
    // A page-for-page copy through SQLite's backup: the file itself stays in use, and a
    // descriptor of the store's own on it would drop SQLite's locks when it closed.
    const fs::path aside = FreeName();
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
            sqlite3_backup* backup = sqlite3_backup_init(raw, "main", db, "main");
            copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            if (sqlite3_backup_finish(backup) != SQLITE_OK) copied = false;
        }
    }
    if (copied) return aside;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        ::unlink(WithSuffix(aside, suffix).c_str());
    return std::nullopt;
}

}  // namespace silkline::store
