#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench/BenchGoals.h"

namespace silkline {
namespace {

namespace fs = std::filesystem;

// The files live on the same disk the game would use, not in memory: the checkpoints' fsyncs
// are what the frame thread must not feel.
class BenchDirectory {
public:
    BenchDirectory() {
        std::string pattern = "/tmp/silkline-store-bench-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDirectory() {
        std::error_code error;
        if (!path_.empty()) fs::remove_all(path_, error);
    }
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;

    fs::path File() const { return path_ / SqliteStore::kFileName; }

private:
    fs::path path_;
};

void BM_StoreSet_Sqlite(benchmark::State& state) {
    BenchDirectory directory;
    SqliteStore store(directory.File());
    int32_t value = 0;
    for (auto _ : state)
        store.SetInt("bench.key", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSet_Sqlite);

// The floor: the same upsert on a connection set up like the store's frame connection, without
// the cache, the queue or a second connection. It checkpoints itself, untimed, as often as the
// store's background thread would, so that its WAL stays as short as the store's.
void BM_StoreSet_RawUpsert(benchmark::State& state) {
    BenchDirectory directory;
    sqlite3* raw = nullptr;
    sqlite3_open_v2(directory.File().c_str(), &raw,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (sqlite3_exec(db.get(),
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "PRAGMA wal_autocheckpoint=0;"
                     "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db.get()));
        return;
    }
    sqlite3_stmt* rawStatement = nullptr;
    sqlite3_prepare_v2(db.get(),
                       "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &rawStatement, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> upsert(rawStatement, sqlite3_finalize);
    const int checkpointAfterCommits = SqliteStore::Options{}.checkpointAfterCommits;
    int32_t value = 0;
    int commits = 0;
    for (auto _ : state) {
        sqlite3_bind_text(upsert.get(), 1, "bench.key", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert.get(), 2, ++value);
        if (sqlite3_step(upsert.get()) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db.get()));
            break;
        }
        sqlite3_reset(upsert.get());
        if (++commits == checkpointAfterCommits) {
            state.PauseTiming();
            sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                      nullptr);
            commits = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSet_RawUpsert);

const bool kStoreGoal = bench::BenchGoals::Ratio(
    "store set / raw prepared upsert", "BM_StoreSet_Sqlite", "BM_StoreSet_RawUpsert", 1.3);

// The longest single set on the frame thread while the background thread keeps checkpointing:
// a save every 64 sets, over enough keys that each checkpoint copies and syncs several pages.
void BM_StoreSet_WorstCase(benchmark::State& state) {
    BenchDirectory directory;
    SqliteStore store(directory.File());
    std::vector<std::string> keys;
    for (int i = 0; i < 512; ++i)
        keys.push_back("worst.key." + std::to_string(i));
    double maxMicroseconds = 0;
    size_t count = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.SetInt(keys[count % keys.size()], static_cast<int32_t>(count));
        const std::chrono::duration<double, std::micro> elapsed =
            std::chrono::steady_clock::now() - start;
        maxMicroseconds = std::max(maxMicroseconds, elapsed.count());
        if (++count % 64 == 0) store.Save();
    }
    state.counters["max_us"] = maxMicroseconds;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSet_WorstCase)->Iterations(20000);

const bool kWorstCaseGoal =
    bench::BenchGoals::Counter("longest set while checkpoints run (us)",
                               "BM_StoreSet_WorstCase/iterations:20000", "max_us", 1000.0);

// A set that meets a lock another program holds: it may wait a little on the frame thread,
// then the background thread takes it over. Each iteration is one such set; between them
// (untimed) the lock goes, the background thread writes what waited, and the lock comes back.
void BM_StoreSet_BehindALock(benchmark::State& state) {
    // Every iteration meets a new lock, and the store says so each time; not on the report.
    LogCapture quiet;
    BenchDirectory directory;
    SqliteStore store(directory.File());
    store.SetInt("lock.key", 0);
    sqlite3* raw = nullptr;
    sqlite3_open_v2(directory.File().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> other(raw, sqlite3_close_v2);
    double maxMicroseconds = 0;
    int32_t value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (sqlite3_exec(other.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(other.get()));
            break;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        store.SetInt("lock.key", ++value);
        const std::chrono::duration<double, std::micro> elapsed =
            std::chrono::steady_clock::now() - start;
        maxMicroseconds = std::max(maxMicroseconds, elapsed.count());
        state.PauseTiming();
        sqlite3_exec(other.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        store.Flush();
        state.ResumeTiming();
    }
    // Each set must really have reached the file, from the background thread.
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(other.get(), "SELECT value FROM settings WHERE key = 'lock.key'", -1, &check,
                       nullptr);
    if (sqlite3_step(check) != SQLITE_ROW || sqlite3_column_int(check, 0) != value)
        state.SkipWithError("a set behind the lock never reached the file");
    sqlite3_finalize(check);
    state.counters["max_us"] = maxMicroseconds;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSet_BehindALock)->Iterations(50);

const bool kBehindALockGoal =
    bench::BenchGoals::Counter("longest set behind another program's lock (us)",
                               "BM_StoreSet_BehindALock/iterations:50", "max_us", 1000.0);

}  // namespace
}  // namespace silkline
