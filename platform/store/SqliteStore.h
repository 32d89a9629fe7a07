#pragma once

#include "platform/store/DirectoryLock.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SettingsStore.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace silkline {

// The settings store of the game: a SQLite file in the player's data directory.
//
// One process at a time: the store claims its directory with a lock file (DirectoryLock), and a
// second store finds it in use and reads nothing, writes nothing.
//
// Reads come from a cache loaded when the store opens. Every set is one committed upsert on the
// calling (frame) thread, in WAL mode with synchronous=NORMAL: microseconds, no fsync, and nothing
// already set is lost if the process is killed. That connection never checkpoints, because a
// checkpoint can stall its thread for milliseconds, and never waits more than a millisecond for a
// lock: a set that meets a lock held by another program is kept in memory, and the background
// thread commits it once the lock goes. The background thread has its own connection; it also
// runs the checkpoints, both periodically (to keep the WAL short) and for Save, which only
// signals it; a checkpoint syncs the WAL first, so once it has run everything committed before it
// survives a power loss too. The WAL never grows past kWalCapBytes for long: opening truncates
// what a run that did not close left behind, and SQLite cuts it back to the cap whenever it
// starts over.
//
// Every value is written with a check of its own (ValueCheck), so damage that leaves the file
// well formed is seen too: such a value reads as the default, with an error line, and a copy of
// the file as it was is kept aside. Stores written before the checks are read as they are and
// given checks when they are first opened for writing.
//
// A file that is not a usable settings database is moved aside, never overwritten, and a fresh
// one is started. A file the process may not write (another user's, read-only, on a full disk)
// is left where it is: its values are read from a snapshot that creates no file beside it, and
// the session plays on in memory. If no file can be used at all the store keeps its values in
// memory for the rest of the session. Failures are logged; no operation throws.
//
// Every public operation is called on one thread (the frame thread).
class SqliteStore : public SettingsStore {
public:
    static constexpr std::string_view kFileName = "settings.db";
    // The most the WAL is left to hold: what opening reserves stays within it, a WAL left by a
    // run that did not close is truncated when the store opens, and SQLite truncates it to this
    // whenever it starts over. A checkpoint period of single-page commits is about 1 MiB.
    static constexpr int64_t kWalCapBytes = 4 * 1024 * 1024;
    // Room ahead in the WAL is reserved only from free space beyond this much, which is left to
    // the database's own growth and to every other program on the disk.
    static constexpr int64_t kKeepFreeBytes = 16 * 1024 * 1024;

    enum class State {
        // Reading and writing the file.
        Writing,
        // The file's values were read, but it cannot be written: the values live in memory.
        ReadOnly,
        // No file could be used: the values live in memory.
        InMemory,
        // Another process holds the directory; nothing was read or written.
        DirectoryInUse,
    };

    struct Options {
        // A periodic checkpoint runs once this many commits have gone into the WAL since the
        // last one, or once the oldest of them is this old, whichever comes first. At one page
        // per upsert, 256 commits are about 1 MB of WAL: small enough that a checkpoint copies
        // little, large enough that even a burst of sets costs the background thread only a few
        // fsyncs per second. The interval covers the usual case, a trickle of sets: each reaches
        // the disk for good within a second without a save. Zero turns a trigger off.
        //
        // A checkpoint by count comes at least a quarter of the interval after the last one
        // ended. The WAL only starts over once a checkpoint has caught up with the writer, which
        // none does while a burst of sets goes on; checkpoints back to back would only slow the
        // sets down with their fsyncs.
        int checkpointAfterCommits = 256;
        std::chrono::milliseconds checkpointInterval{1000};
        // The longest a set waits on the frame thread for a lock held by someone else; after
        // that it is left to the background thread. Half the millisecond that a set may take
        // at most, so that a nap that oversleeps still ends within it.
        std::chrono::microseconds frameLockWait{500};
        // How long opening waits for a lock held by another process, and how long the last
        // attempts to write settings left in memory keep trying when the store closes.
        std::chrono::milliseconds busyTimeout{5000};
        // Names the moved-aside copy of an unusable file; the system clock when empty.
        std::function<std::chrono::system_clock::time_point()> wallClock;
        // Called after each file of an unusable store has been given its moved-aside name. Lets a
        // test stop the process between two of those steps.
        std::function<void(const std::filesystem::path&)> movedAside;
    };

    explicit SqliteStore(std::filesystem::path path);
    SqliteStore(std::filesystem::path path, Options options);
    // Writes what waits in memory, makes everything durable, then stops the background thread.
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

    // Blocks until the background thread has finished all work requested before this call,
    // including one attempt at writing the settings that wait in memory.
    void Flush();
    State GetState() const { return state_; }
    // True while sets are committed to the file.
    bool IsOpen() const { return state_ == State::Writing; }
    bool IsDirectoryInUse() const { return state_ == State::DirectoryInUse; }
    const std::filesystem::path& Path() const { return path_; }

    // $XDG_DATA_HOME/silkline when that is set and absolute, else $HOME/.local/share/silkline;
    // empty when there is no home directory either.
    static std::filesystem::path DefaultDataDirectory();
    // Creates the missing parts of the directory, owner-only (0700). An existing directory is
    // the player's to keep as it is, unless it is the game's own (DefaultDataDirectory()), which
    // is made owner-only, with a warning. Returns false, after one error line that says the
    // settings stay in memory, when there is no directory there afterwards.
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
    using Value = MemoryStore::Value;
    struct Waiting {
        Value value;
        uint64_t version;
    };
    using WaitingMap = std::map<std::string, Waiting, std::less<>>;

    enum class OpenResult { Opened, Unusable, Failed };

    bool ClaimDirectory();
    OpenResult Open(std::string& reason);
    OpenResult PrepareFile(std::string& reason);
    OpenResult CheckAndLoad(sqlite3* db, std::string& reason);
    OpenResult PrepareWrites(std::string& reason);
    OpenResult AddChecks(std::string& reason);
    void Load(sqlite3_stmt* row);
    OpenResult OpenConnection(Connection& connection, bool checkpointOnClose,
                              std::string& reason) const;
    // What a failed call on `db` means for the opening, with SQLite's words for it in `reason`.
    static OpenResult Failure(sqlite3* db, int code, std::string& reason);
    static int Prepare(sqlite3* db, const char* sql, Statement& statement);
    // Plays on in memory with whatever the file holds, read without writing anything; one error
    // line of the problem, the outcome and the fix (when there is one).
    void ReadInMemory(const std::string& problem, const std::string& fix);
    bool LoadImage(std::vector<uint8_t> bytes, std::string& reason);
    // A name beside the file that neither it nor its -wal or -shm has yet.
    std::filesystem::path FreeAsideName() const;
    bool MoveAside(const std::string& reason);
    std::optional<std::filesystem::path> KeepDamagedCopy();
    bool DropDamaged();
    void ReportDamage(const std::string& outcome);
    void TruncateLeftoverWal();
    void Close();

    void Warn(const std::string& text);
    void WarnAboutType(std::string_view key, bool wantedInt, const std::string& defaultText);
    void ReportUnnamedWarnings();

    bool CanWriteAtOnce();
    bool Commit(std::string_view key, int64_t check);
    void Defer(std::string_view key, Value value);
    void NoteCommit();
    // Keeps room ahead of the WAL's last frame: a megabyte when the store opens (`opening`),
    // then a chunk at a time.
    void ReserveWal(bool opening);

    static int WaitOnFrame(void* store, int count);
    static int CountWalFrames(void* store, sqlite3* db, const char* name, int frames);

    void RunBackground();
    bool CheckpointDue(std::chrono::steady_clock::time_point now) const;
    bool CommitWaiting(const WaitingMap& waiting, std::chrono::milliseconds patience);
    void Checkpoint(bool save);

    std::filesystem::path path_;
    Options options_;
    MemoryStore cache_;
    DirectoryLock lock_;
    State state_ = State::InMemory;

    // Frame thread only.
    Connection frame_;
    Statement upsert_;
    Statement begin_;
    Statement commit_;
    bool deferring_ = false;
    bool writeFailing_ = false;
    std::chrono::steady_clock::time_point lockWaitStart_;
    bool lockWaitAllowed_ = true;
    int walFd_ = -1;
    int64_t walReserved_ = 0;
    int64_t walFrameBytes_ = 0;
    std::set<std::string, std::less<>> warnedKeys_;
    int warningLines_ = 0;
    int64_t unnamedWarnings_ = 0;
    bool walSpaceWarned_ = false;

    // What the opening found in the file.
    bool tableExists_ = false;
    bool hasChecks_ = false;
    // Every value of the file has a check, so a missing one is damage too.
    bool checksRequired_ = false;
    // Keys whose value disagrees with its check, as the file names them.
    std::vector<std::string> damagedKeys_;

    // Background thread only, once it runs.
    Connection background_;
    Statement backgroundUpsert_;
    bool checkpointFailing_ = false;
    bool waitingFailing_ = false;

    // The frames in the WAL, from both connections' commits; read on the frame thread.
    std::atomic<int> walFrames_{0};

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

}  // namespace silkline
