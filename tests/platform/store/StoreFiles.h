#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace silkline {

// Files of a store as the tests see them: bytes, modes, and a connection of the test's own.

inline std::filesystem::path WithSuffix(const std::filesystem::path& path,
                                        const std::string& suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// A connection of the test's own, beside the store's: to build files, to look at what the store
// wrote, and to hold locks against it.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& path,
                         int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
        db_.reset(raw);
    }

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        }
        sqlite3_free(error);
    }

    // The first column of every row, as text; nullopt when the statement fails.
    std::optional<std::vector<std::string>> Column(const std::string& sql) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
            return std::nullopt;
        }
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
        std::vector<std::string> values;
        int code;
        while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
            values.emplace_back(text ? text : "<null>",
                                static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
        }
        if (code != SQLITE_DONE) return std::nullopt;
        return values;
    }

private:
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_{nullptr, sqlite3_close_v2};
};

}  // namespace silkline
