// Names beside the store's file, and which directory is the game's own (Files.h).

#include "platform/store/detail/Files.h"

#include "platform/store/SqliteStore.h"

#include <cerrno>
#include <system_error>

namespace silkline::store {

namespace fs = std::filesystem;

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    // Appends without a separator, where /= would give "settings.db/-wal".
    result += std::string(suffix);
    return result;
}

fs::path DirectoryOf(const fs::path& file) {
    // A bare "settings.db" has an empty parent path, which names no directory.
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

bool IsPermissionError(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

std::string ErrnoText(int error) {
    return std::system_category().message(error);
}

bool IsGamesOwnDirectory(const fs::path& directory) {
    const fs::path own = SqliteStore::DefaultDataDirectory();
    std::error_code error;
    // Compares the directories themselves, not their spelling, so a symbolic link to the own
    // directory matches; a failed lookup, as for a missing directory, gives false instead of
    // throwing.
    return !own.empty() && fs::equivalent(directory, own, error);
}

}  // namespace silkline::store
