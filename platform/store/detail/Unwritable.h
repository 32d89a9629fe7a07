#pragma once

// What of a store this process may not write, and the one line that tells the player what puts
// it right. Such a store is no damage: it is read and played in memory, and left as it is.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace silkline::store {

struct Unwritable {
    std::filesystem::path path;
    int error;
};

// Every part of the store that this process may not write: the directory (which must take new
// -wal and -shm files), the database and its companions, the lock file. Root passes every check
// but a read-only file system's.
std::vector<Unwritable> FindUnwritable(const std::filesystem::path& file);

// What is wrong, and what puts it right: commands that change the store's own files, or the
// game's own directory; a directory of the player's choosing is only ever named, never changed.
std::pair<std::string, std::string> DescribeUnwritable(const std::vector<Unwritable>& unwritable,
                                                       const std::filesystem::path& directory);

}  // namespace silkline::store
