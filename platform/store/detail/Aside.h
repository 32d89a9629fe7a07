#pragma once

// Damage is kept, never overwritten: an unusable store's files are moved aside under a name of
// their own, and a store with damaged values has a copy of itself kept aside before they go.

#include "platform/store/SqliteStore.h"
#include "platform/store/detail/Handles.h"

#include <filesystem>
#include <optional>
#include <string>

namespace silkline::store {

class Aside {
public:
    // Both outlive the object.
    Aside(const std::filesystem::path& path, const SqliteStore::Options& options)
        : path_(path), options_(options) {}

    // Gives the store's files (the -wal first) a name aside and then takes their old names, so
    // that a fresh store can start; false, after one error line, when they could not all go.
    // `reason` says what made the store unusable.
    bool MoveStore(const std::string& reason) const;
    // A page copy of the open database `db` under a name aside, made before anything writes to
    // it; nullopt when none could be made.
    std::optional<std::filesystem::path> KeepCopy(sqlite3* db) const;

private:
    // A name beside the file that neither it nor its -wal or -shm has yet.
    std::filesystem::path FreeName() const;

    const std::filesystem::path& path_;
    const SqliteStore::Options& options_;
};

}  // namespace silkline::store
