#pragma once

#include "platform/store/MemoryStore.h"
#include "platform/store/SettingsStore.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace silkline {

// The settings store of the game: a SQLite file in the player's data directory.
//
// Reads come from a cache loaded when the store opens. Every set is one committed upsert on the
// calling (frame) thread, in WAL mode with synchronous=NORMAL: about 20 microseconds, no fsync,
// and nothing already set is lost if the process is killed. That connection never checkpoints,
// because a checkpoint can stall its thread for milliseconds. A background thread with its own
// connection runs the checkpoints instead, both periodically (to keep the WAL short) and for
// Save, which only signals it; a checkpoint syncs the WAL first, so once it has run everything
// committed before it survives a power loss too.
//
// A file that is not a usable settings database is moved aside, never overwritten, and a fresh
// one is started. If no file can be used at all the store keeps its values in memory for the rest
// of the session. A set that cannot be written keeps its value in the cache and is written again
// with the next write that works, or by Save. Failures are logged; no operation throws.
//
// Every public operation is called on one thread (the frame thread).
class SqliteStore : public SettingsStore {
public:
    static constexpr std::string_view kFileName = "settings.db";

    struct Options {
        // A periodic checkpoint runs once this many commits have gone into the WAL since the
        // last one, or once the oldest of them is this old, whichever comes first. At one page
        // per upsert, 256 commits are about 1 MB of WAL: small enough that a checkpoint copies
        // little, large enough that even a burst of sets costs the background thread only a few
        // fsyncs per second. The interval covers the usual case, a trickle of sets: each reaches
        // the disk for good within a second without a save. Zero turns a trigger off.
        int checkpointAfterCommits = 256;
        std::chrono::milliseconds checkpointInterval{1000};
        // How long a connection waits for a lock held by the other one (or by another process)
        // before the operation fails.
        std::chrono::milliseconds busyTimeout{5000};
        // Names the moved-aside copy of an unusable file; the system clock when empty.
        std::function<std::chrono::system_clock::time_point()> wallClock;
    };

    explicit SqliteStore(std::filesystem::path path);
    SqliteStore(std::filesystem::path path, Options options);
    // Makes everything durable, then stops the background thread.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    // Returns at once; the background thread makes every committed value durable.
    void Save() override;

    // Blocks until the background thread has finished all work requested before this call.
    void Flush();
    // False when no file could be used and the values live in memory only.
    bool IsOpen() const { return frame_ != nullptr; }
    const std::filesystem::path& Path() const { return path_; }

    // $XDG_DATA_HOME/silkline when that is set and absolute, else $HOME/.local/share/silkline;
    // empty when there is no home directory either.
    static std::filesystem::path DefaultDataDirectory();
    // Creates the missing parts of the directory, owner-only (0700). Logs and returns false when
    // the directory does not exist afterwards.
    static bool CreateDataDirectory(const std::filesystem::path& directory);

private:
    struct ConnectionCloser {
        void operator()(sqlite3* connection) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class OpenResult { Opened, Unusable, Failed };

    OpenResult Open(std::string& reason);
    OpenResult PrepareFile(std::string& reason);
    OpenResult CheckAndLoad(std::string& reason);
    void Load(sqlite3_stmt* row);
    OpenResult OpenConnection(Connection& connection, bool checkpointOnClose,
                              std::string& reason) const;
    bool MoveAside(const std::string& reason);
    void Close();

    bool WriteInt(std::string_view key, int32_t value);
    bool WriteString(std::string_view key, std::string_view value);
    bool Step(std::string_view key);
    void AfterWrite(std::string_view key, bool written);
    void RetryUnsaved();
    void NoteCommit();

    void RunBackground();
    bool CheckpointDue(std::chrono::steady_clock::time_point now) const;
    void Checkpoint(bool save);

    std::filesystem::path path_;
    Options options_;
    MemoryStore cache_;

    // Frame thread only.
    Connection frame_;
    Statement upsert_;
    std::set<std::string, std::less<>> unsaved_;
    bool writeFailing_ = false;

    // Background thread only, once it runs.
    Connection background_;
    bool checkpointFailing_ = false;

    // Shared; guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    bool stop_ = false;
    bool saveRequested_ = false;
    int pendingCommits_ = 0;
    std::chrono::steady_clock::time_point firstPendingCommit_;
    uint64_t flushRequested_ = 0;
    uint64_t flushDone_ = 0;

    std::thread worker_;
};

}  // namespace silkline
