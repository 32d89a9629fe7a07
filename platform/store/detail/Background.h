#pragma once

// The store's background thread and its own connection: the checkpoints, periodic and for the
// explicit saves, which make everything committed durable, and the settings that wait in memory
// because a set met a lock that another program held. The frame thread only signals it.

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/detail/Handles.h"
#include "platform/store/detail/WalRoom.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace silkline::store {

class Background {
public:
    // `wal` counts the frames of this connection's commits, and outlives the object.
    Background(std::filesystem::path path, SqliteStore::Options options, Connection db,
               Statement upsert, WalRoom& wal);
    // Writes what waits in memory, makes everything durable, then stops the thread, whose
    // connection is the store's last to close.
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    void Start();

    // The frame thread's signals.
    //
    // A value to write once the file allows; a newer value of the same key replaces it.
    void Add(std::string_view key, MemoryStore::Value value);
    bool HasWaiting();
    // A commit of the frame thread's went into the WAL.
    void NoteCommit();
    // Returns at once; the thread makes every committed value durable.
    void Save();
    // Blocks until the thread has finished all work requested before this call, including one
    // attempt at writing the settings that wait in memory.
    void Flush();

private:
    struct Waiting {
        MemoryStore::Value value;
        uint64_t version;
    };
    using WaitingMap = std::map<std::string, Waiting, std::less<>>;

    void Run();
    bool CheckpointDue(std::chrono::steady_clock::time_point now) const;
    bool CommitWaiting(const WaitingMap& waiting, std::chrono::milliseconds patience);
    void Checkpoint(bool save);

    const std::filesystem::path path_;
    const SqliteStore::Options options_;

    // The thread's only, once it runs.
    Connection db_;
    Statement upsert_;
    bool checkpointFailing_ = false;
    bool waitingFailing_ = false;

    // Shared; guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    bool stop_ = false;
    bool saveRequested_ = false;
    bool waitingAdded_ = false;
    int pendingCommits_ = 0;
    std::chrono::steady_clock::time_point firstPendingCommit_;
    std::chrono::steady_clock::time_point countCheckpointAllowed_;
    uint64_t flushRequested_ = 0;
    uint64_t flushDone_ = 0;
    WaitingMap waiting_;
    uint64_t waitingVersion_ = 0;

    std::thread worker_;
};

}  // namespace silkline::store
