#pragma once

// The frame thread's connection: every set is one committed upsert at once, with the value's
// check (WAL, synchronous=NORMAL: microseconds, no fsync). It never checkpoints, and it waits at
// most Options::frameLockWait for a lock that another program holds; a set that meets one is
// left to the background thread, and so is every later set until that thread has written them.

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/detail/Background.h"
#include "platform/store/detail/Handles.h"
#include "platform/store/detail/Opening.h"
#include "platform/store/detail/WalRoom.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace silkline::store {

class FrameWriter {
public:
    // Takes the frame connection of `opened`; `background` and `wal` outlive the object.
    FrameWriter(std::filesystem::path path, SqliteStore::Options options,
                Opening::Connections& opened, Background& background, WalRoom& wal);
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);
    // Keeps room ahead of the WAL's last frame (WalRoom), within a write transaction of its own;
    // `opening` for the first reservation.
    void ReserveWal(bool opening);

private:
    bool CanWriteAtOnce();
    bool Commit(std::string_view key, int64_t check);
    void Defer(std::string_view key, MemoryStore::Value value);

    static int WaitOnFrame(void* writer, int count);

    const std::filesystem::path path_;
    const SqliteStore::Options options_;
    Background& background_;
    WalRoom& wal_;

    // Declared before its statements, so that they are finalised before it closes.
    Connection db_;
    Statement upsert_;
    Statement begin_;
    Statement commit_;
    bool deferring_ = false;
    bool writeFailing_ = false;
    std::chrono::steady_clock::time_point lockWaitStart_;
    bool lockWaitAllowed_ = true;
};

}  // namespace silkline::store
