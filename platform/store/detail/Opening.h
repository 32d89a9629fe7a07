#pragma once

// Opening the store's file for writing: every check comes before the first write (the integrity
// check, the table's shape, the value checks), then the values are loaded and the connections
// made ready. A store that cannot be written is read instead, into memory, without creating or
// changing a file.

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/detail/Aside.h"
#include "platform/store/detail/Handles.h"
#include "platform/store/detail/Warnings.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace silkline::store {

class Opening {
public:
    enum class Result {
        Opened,
        // Damage to the file itself: it is to be moved aside and a fresh one started.
        Unusable,
        // A condition (a lock, a full disk, an I/O error) that says nothing of the file's
        // contents: the file stays.
        Failed,
    };

    // What an opening that succeeded hands to the writers.
    struct Connections {
        // The frame thread's.
        Connection frame;
        Statement upsert;
        Statement begin;
        Statement commit;
        // The background thread's, opened here so that a failure shows at once.
        Connection background;
        Statement backgroundUpsert;
        // What one single-page commit adds to the WAL.
        int64_t walFrameBytes = 0;
    };

    // All four outlive the object. The values found go into `cache`.
    Opening(const std::filesystem::path& path, const SqliteStore::Options& options,
            MemoryStore& cache, Warnings& warnings);

    // The reason for anything but Opened is SQLite's or the system's words for it.
    Result Open(std::string& reason);
    // Closes what an attempt opened and forgets the values it loaded.
    void Abandon();
    // Plays on in memory with whatever the file holds, read without writing anything; one error
    // line of the problem, the outcome and the fix (when there is one).
    void ReadInMemory(const std::string& problem, const std::string& fix);
    Connections Take();

private:
    Result PrepareFile(std::string& reason);
    Result OpenConnection(Connection& connection, bool checkpointOnClose,
                          std::string& reason) const;
    Result CheckAndLoad(sqlite3* db, std::string& reason);
    void Load(sqlite3_stmt* row);
    Result PrepareWrites(std::string& reason);
    Result AddChecks(std::string& reason);
    bool DropDamaged();
    void ReportDamage(const std::string& outcome);
    void TruncateLeftoverWal();
    bool LoadImage(std::vector<uint8_t> bytes, std::string& reason);

    const std::filesystem::path& path_;
    const SqliteStore::Options& options_;
    MemoryStore& cache_;
    Warnings& warnings_;
    Aside aside_;

    Connection frame_;
    Statement upsert_;
    Statement begin_;
    Statement commit_;
    Connection background_;
    Statement backgroundUpsert_;
    int64_t walFrameBytes_ = 0;

    // What the checks found in the file.
    bool tableExists_ = false;
    bool hasChecks_ = false;
    // Every value of the file has a check, so a missing one is damage too.
    bool checksRequired_ = false;
    // Keys whose value disagrees with its check, as the file names them.
    std::vector<std::string> damagedKeys_;
};

}  // namespace silkline::store
