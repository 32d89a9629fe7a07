// The background thread's loop: what waits in memory first, then the checkpoints, periodic or
// for a save (Background.h).

#include "platform/store/detail/Background.h"

#include "platform/core/Log.h"
#include "platform/store/ValueCheck.h"

#include <algorithm>
#include <utility>

namespace silkline::store {

using namespace std::chrono_literals;

namespace {

// How long the thread waits for a lock in one attempt at writing what waits in memory, and how
// long it pauses before the next; it stays responsive to saves and closing.
constexpr auto kWriteAttemptPatience = 100ms;
constexpr auto kWriteRetryPause = 100ms;

}  // namespace

Background::Background(std::filesystem::path path, SqliteStore::Options options, Connection db,
                       Statement upsert, WalRoom& wal)
    : path_(std::move(path)),
      options_(std::move(options)),
      db_(std::move(db)),
      upsert_(std::move(upsert)) {
    wal.Count(db_.get());
}

Background::~Background() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void Background::Start() {
    worker_ = std::thread([this] { Run(); });
}

void Background::Add(std::string_view key, MemoryStore::Value value) {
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

bool Background::HasWaiting() {
    std::lock_guard lock(mutex_);
    return !waiting_.empty();
}

void Background::NoteCommit() {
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

void Background::Save() {
    {
        std::lock_guard lock(mutex_);
        saveRequested_ = true;
    }
    wake_.notify_one();
}

void Background::Flush() {
    if (!worker_.joinable()) return;
    std::unique_lock lock(mutex_);
    const uint64_t ticket = ++flushRequested_;
    wake_.notify_one();
    done_.wait(lock, [&] { return flushDone_ >= ticket; });
}

bool Background::CheckpointDue(std::chrono::steady_clock::time_point now) const {
    if (pendingCommits_ == 0) return false;
    if (options_.checkpointAfterCommits > 0 && pendingCommits_ >= options_.checkpointAfterCommits &&
        now >= countCheckpointAllowed_) {
        return true;
    }
    return options_.checkpointInterval.count() > 0 &&
           now >= firstPendingCommit_ + options_.checkpointInterval;
}

void Background::Run() {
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
    upsert_.reset();
    db_.reset();
}

bool Background::CommitWaiting(const WaitingMap& waiting, std::chrono::milliseconds patience) {
    sqlite3* db = db_.get();
    sqlite3_busy_timeout(db, static_cast<int>(patience.count()));
    int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = upsert_.get();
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

void Background::Checkpoint(bool save) {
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
        code = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames,
                                         nullptr);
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
                   sqlite3_errmsg(db_.get()));
    } else if (!checkpointFailing_) {
        Log::Error("Settings store could not checkpoint " + path_.string() + ": " +
                   sqlite3_errmsg(db_.get()));
    }
    checkpointFailing_ = true;
}

}  // namespace silkline::store
