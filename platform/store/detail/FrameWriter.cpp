// The frame thread's sets: one committed upsert each, or left to the background thread
// (FrameWriter.h).

#include "platform/store/detail/FrameWriter.h"

#include "platform/core/Log.h"
#include "platform/store/ValueCheck.h"

#include <string>
#include <thread>
#include <utility>

namespace silkline::store {

using namespace std::chrono_literals;

FrameWriter::FrameWriter(std::filesystem::path path, SqliteStore::Options options,
                         Opening::Connections& opened, Background& background, WalRoom& wal)
    : path_(std::move(path)),
      options_(std::move(options)),
      background_(background),
      wal_(wal),
      db_(std::move(opened.frame)),
      upsert_(std::move(opened.upsert)),
      begin_(std::move(opened.begin)),
      commit_(std::move(opened.commit)) {
    // Opening may wait for another process; a set may not.
    sqlite3_busy_handler(db_.get(), &FrameWriter::WaitOnFrame, this);
    wal_.Count(db_.get());
}

void FrameWriter::SetInt(std::string_view key, int32_t value) {
    if (CanWriteAtOnce()) {
        sqlite3_bind_int(upsert_.get(), 2, value);
        if (Commit(key, ValueCheck::Of(key, value))) return;
    }
    Defer(key, value);
}

void FrameWriter::SetString(std::string_view key, std::string_view value) {
    if (CanWriteAtOnce()) {
        BindText(upsert_.get(), 2, value);
        if (Commit(key, ValueCheck::Of(key, value))) return;
    }
    Defer(key, std::string(value));
}

bool FrameWriter::CanWriteAtOnce() {
    if (!deferring_) return true;
    // Once a set has been left to the background thread, later ones follow it there until it
    // has written them all, so that an older value can never land after a newer one.
    if (background_.HasWaiting()) return false;
    deferring_ = false;
    writeFailing_ = false;
    return true;
}

bool FrameWriter::Commit(std::string_view key, int64_t check) {
    sqlite3_stmt* statement = upsert_.get();
    BindText(statement, 1, key);
    sqlite3_bind_int64(statement, 3, check);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) {
        sqlite3_reset(statement);
        background_.NoteCommit();
        ReserveWal(false);
        return true;
    }
    if (!writeFailing_) {
        // One line per run of failures: a lock that stays would otherwise log every frame.
        writeFailing_ = true;
        Log::Error("Settings store could not write \"" + std::string(key) + "\" to " +
                   path_.string() + " at once: " + sqlite3_errmsg(db_.get()) +
                   "; keeping it in memory and writing it as soon as the file allows");
    }
    sqlite3_reset(statement);
    return false;
}

void FrameWriter::Defer(std::string_view key, MemoryStore::Value value) {
    deferring_ = true;
    background_.Add(key, std::move(value));
}

void FrameWriter::ReserveWal(bool opening) {
    // The zeros go in while this connection holds the write lock, which it takes without
    // waiting: a lock held by someone else only leaves the reservation to a later set.
    const int64_t framesEnd = wal_.FramesEnd();
    if (!wal_.RunsLow(framesEnd) || deferring_) return;
    lockWaitAllowed_ = false;
    const int begun = sqlite3_step(begin_.get());
    sqlite3_reset(begin_.get());
    lockWaitAllowed_ = true;
    if (begun != SQLITE_DONE) return;
    wal_.Fill(framesEnd, opening);
    if (sqlite3_step(commit_.get()) != SQLITE_DONE) {
        sqlite3_reset(commit_.get());
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    sqlite3_reset(commit_.get());
}

int FrameWriter::WaitOnFrame(void* writer, int count) {
    // A lock held by someone else: wait a little, in short naps, and then let the set go to the
    // background thread rather than hold up the frame.
    auto& self = *static_cast<FrameWriter*>(writer);
    if (!self.lockWaitAllowed_) return 0;
    constexpr auto kNap = 50us;
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) self.lockWaitStart_ = now;
    // A nap may oversleep by about its own length.
    if (now - self.lockWaitStart_ + 2 * kNap > self.options_.frameLockWait) return 0;
    std::this_thread::sleep_for(kNap);
    return 1;
}

}  // namespace silkline::store
