#pragma once

#include "platform/store/DirectoryLock.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SettingsStore.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace silkline {

// The store's inside (platform/store/detail), where SQLite is.
namespace store {
class Background;
class FrameWriter;
class Opening;
class WalRoom;
class Warnings;
}  // namespace store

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
//
// This file and SqliteStore.cpp hold what callers see, the order of opening and its fallbacks,
// and the reads. The parts are in platform/store/detail: Opening (the checks before any write,
// loading, reading a store that cannot be written), Aside (damage moved aside), Unwritable (what
// may not be written, and the fix), FrameWriter (the sets), Background (the thread: checkpoints,
// saves, what waits in memory), WalRoom (the room kept ahead in the WAL) and Warnings.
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
    using Value = MemoryStore::Value;

    bool ClaimDirectory(store::Opening& opening);
    void ReadInMemory(store::Opening& opening, const std::string& problem, const std::string& fix);

    std::filesystem::path path_;
    Options options_;
    MemoryStore cache_;
    DirectoryLock lock_;
    State state_ = State::InMemory;
    std::unique_ptr<store::Warnings> warnings_;

    // While the store is Writing. The WAL's room is destroyed last, as both connections' commits
    // count its frames; the frame connection closes before the background thread's, whose close,
    // the last, checkpoints and removes the WAL.
    std::unique_ptr<store::WalRoom> wal_;
    std::unique_ptr<store::Background> background_;
    std::unique_ptr<store::FrameWriter> writer_;
};

}  // namespace silkline
