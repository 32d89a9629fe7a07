#pragma once

// Room kept ahead of the WAL's last frame, in written zeros, so that a set's frame overwrites a
// block instead of making the file system allocate one.
//
// A commit that appends to the WAL past its end makes the file system allocate a block and grow
// the file, which costs a commit about a third more than overwriting a block that is already
// there. SQLite reuses the WAL from its start only once a checkpoint has copied all of it back,
// which a checkpoint running beside a burst of sets never does; so the WAL is kept a few hundred
// kilobytes ahead of its last frame, in chunks. Frames past the last valid one are ignored by
// SQLite, which is what makes zeros there harmless, and they are only written while the frame
// connection holds the write lock, so no writer of this process or another appends meanwhile.
//
// The zeros come from space that is free beyond SqliteStore::kKeepFreeBytes: on a disk that is
// nearly full, the database's own growth and every other program come first. What opening
// reserves stays within the cap; a top-up only keeps a chunk ahead of frames that a burst of sets
// has taken past it (it would cost every such set a third more), and SQLite cuts the WAL back to
// the cap when it next starts over.

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <filesystem>

namespace silkline::store {

class WalRoom {
public:
    // Below this much room ahead, a set tops it up.
    static constexpr int64_t kLowWater = 256 * 1024;

    // `frameBytes` is what one single-page commit adds to the WAL.
    WalRoom(std::filesystem::path wal, int64_t frameBytes);
    ~WalRoom();
    WalRoom(const WalRoom&) = delete;
    WalRoom& operator=(const WalRoom&) = delete;

    // Counts the frames that the commits of `db` leave in the WAL. The room outlives `db`.
    void Count(sqlite3* db);

    // Where the WAL's last frame ends, by the commits counted so far.
    int64_t FramesEnd() const {
        return kHeaderBytes + frames_.load(std::memory_order_relaxed) * frameBytes_;
    }
    bool RunsLow(int64_t framesEnd) const { return reserved_ < framesEnd + kLowWater; }
    // Writes zeros past `framesEnd`: a megabyte when the store opens (`opening`), a chunk at a
    // time after that. The caller holds the write lock.
    void Fill(int64_t framesEnd, bool opening);

private:
    static constexpr int64_t kHeaderBytes = 32;

    static int CountFrames(void* room, sqlite3* db, const char* name, int frames);

    const std::filesystem::path wal_;
    const int64_t frameBytes_;
    int fd_ = -1;
    int64_t reserved_ = 0;
    bool spaceWarned_ = false;
    // The frames in the WAL, from both connections' commits; read on the frame thread.
    std::atomic<int> frames_{0};
};

}  // namespace silkline::store
