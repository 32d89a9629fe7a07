#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace silkline {

// A SQLite database as its files hold it, read without SQLite opening them: the main file's
// pages with the committed frames of its -wal laid over them, the way SQLite itself recovers a
// WAL (frames whose salts and running checksum hold, up to the last commit). The image is in the
// rollback-journal format, ready to be handed to an in-memory connection.
//
// This is how a store that cannot be written is read: SQLite's own read-only opening of a WAL
// database creates a -shm (and a -wal) beside it, with the database's mode, which then outlive
// the fix of the database's mode and need space that a full disk does not have. A snapshot
// creates nothing, writes nothing and needs no space.
//
// It opens and closes the files itself, which drops every POSIX lock this process holds on them:
// take it only while no SQLite connection of this process has the database open.
class StoreSnapshot {
public:
    // Larger files are not a settings store; a snapshot of one would only fill the memory.
    static constexpr uintmax_t kMaxBytes = 256u * 1024u * 1024u;

    struct Image {
        std::vector<uint8_t> bytes;
        // Why the -wal was left out, when it exists but could not be read; empty otherwise.
        std::string walProblem;
    };

    // The image, or nullopt with the reason when the main file cannot be read. A -wal that is
    // missing, empty or not valid adds nothing, as it would add nothing for SQLite.
    static std::optional<Image> Read(const std::filesystem::path& file, std::string& reason);
};

}  // namespace silkline
