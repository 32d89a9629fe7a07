// Writing zeros ahead of the WAL's last frame, from the disk's spare room only (WalRoom.h).

#include "platform/store/detail/WalRoom.h"

#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace silkline::store {

namespace {

// Opening writes what a checkpoint period of single-page commits fills; later sets top it up by
// a chunk small enough that writing it stays well within a frame's millisecond.
constexpr size_t kZeroBlock = 64 * 1024;
constexpr int kChunkBlocks = 4;
constexpr int kOpeningBlocks = 16;
const std::array<char, kZeroBlock> kZeros{};
static_assert(kOpeningBlocks * static_cast<int64_t>(kZeroBlock) <= SqliteStore::kWalCapBytes);

}  // namespace

WalRoom::WalRoom(std::filesystem::path wal, int64_t frameBytes)
    : wal_(std::move(wal)), frameBytes_(frameBytes) {}

WalRoom::~WalRoom() {
    if (fd_ >= 0) ::close(fd_);
}

void WalRoom::Count(sqlite3* db) {
    sqlite3_wal_hook(db, &WalRoom::CountFrames, this);
}

int WalRoom::CountFrames(void* room, sqlite3*, const char*, int frames) {
    static_cast<WalRoom*>(room)->frames_.store(frames, std::memory_order_relaxed);
    return SQLITE_OK;
}

void WalRoom::Fill(int64_t framesEnd, bool opening) {
    const int64_t chunk = static_cast<int64_t>(kZeroBlock) * kChunkBlocks;
    struct stat named {};
    struct stat opened {};
    const bool current = fd_ >= 0 && ::fstat(fd_, &opened) == 0 &&
                         ::stat(wal_.c_str(), &named) == 0 && named.st_ino == opened.st_ino &&
                         named.st_dev == opened.st_dev;
    if (!current) {
        if (fd_ >= 0) ::close(fd_);
        // The -wal carries no POSIX lock of SQLite's (those are on the database and the -shm),
        // so a descriptor of this store's own cannot release one when it closes.
        fd_ = ::open(wal_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    }
    // Until the WAL has grown by another chunk, unless zeros go in now.
    reserved_ = framesEnd + chunk;
    if (fd_ < 0 || ::fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode)) return;
    const int64_t end = opened.st_size;
    // Opening wants its megabyte ahead of the last frame, and reuses what lies there already
    // (zeros, or frames from before the WAL last started over); a top-up adds a chunk.
    const int64_t opensAhead = static_cast<int64_t>(kZeroBlock) * kOpeningBlocks;
    const int64_t wanted =
        opening ? std::min(framesEnd + opensAhead, SqliteStore::kWalCapBytes) : end + chunk;
    int64_t bytes = std::max<int64_t>(wanted - end, 0);
    bytes = (bytes + static_cast<int64_t>(kZeroBlock) - 1) / static_cast<int64_t>(kZeroBlock) *
            static_cast<int64_t>(kZeroBlock);
    struct statvfs space {};
    if (bytes > 0 && ::fstatvfs(fd_, &space) == 0) {
        const int64_t free =
            static_cast<int64_t>(space.f_bavail) * static_cast<int64_t>(space.f_frsize);
        const int64_t allowed = std::max<int64_t>(free - SqliteStore::kKeepFreeBytes, 0);
        if (allowed < bytes) {
            bytes = allowed / static_cast<int64_t>(kZeroBlock) * static_cast<int64_t>(kZeroBlock);
            if (!spaceWarned_) {
                spaceWarned_ = true;
                Log::Warning("Settings store keeps " +
                             (bytes == 0
                                  ? std::string("no room")
                                  : "only " + std::to_string(bytes / 1024) + " KiB of room") +
                             " ahead in " + wal_.string() + ": its disk has " +
                             std::to_string(free / 1024) + " KiB free, and the last " +
                             std::to_string(SqliteStore::kKeepFreeBytes / 1024) +
                             " KiB are left to the database and to other programs");
            }
        }
    }
    if (bytes > 0) {
        std::array<iovec, kOpeningBlocks> zeros;
        for (iovec& block : zeros)
            block = iovec{const_cast<char*>(kZeros.data()), kZeros.size()};
        const int count = static_cast<int>(
            std::min<int64_t>(bytes / static_cast<int64_t>(kZeroBlock), kOpeningBlocks));
        const ssize_t written = ::pwritev(fd_, zeros.data(), count, end);
        if (written == static_cast<ssize_t>(count * kZeroBlock)) {
            reserved_ = end + written;
        } else if (::ftruncate(fd_, end) != 0) {
            // A short write (the disk filled meanwhile) gives back what it took; only zeros past
            // the end it found are cut.
            reserved_ = end + std::max<ssize_t>(written, 0);
        }
    } else if (end >= wanted) {
        reserved_ = end;
    }
}

}  // namespace silkline::store
