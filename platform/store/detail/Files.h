#pragma once

// The store's files and its directory as several parts of the SQLite store name and judge them:
// the names beside the file, the owner-only mode, and which directory is the game's own.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace silkline::store {

inline constexpr mode_t kFileMode = 0600;

// The file's own name with a suffix: "settings.db" and "-wal" give "settings.db-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix);
std::filesystem::path DirectoryOf(const std::filesystem::path& file);

bool IsPermissionError(int error);
std::string ErrnoText(int error);

// The directory that the game names for itself. Any other is the player's choice (a directory
// given on the command line), which the store uses but never changes, nor tells anyone to.
bool IsGamesOwnDirectory(const std::filesystem::path& directory);

}  // namespace silkline::store
