#pragma once

// Owned SQLite handles and the few calls on them that every part of the SQLite store makes. The
// folder is the store's inside: SQLite appears in no header that the layers above include.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace silkline::store {

struct Closer {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;
using Statement = std::unique_ptr<sqlite3_stmt, Closer>;

inline int Prepare(sqlite3* db, const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    statement.reset(raw);
    return code;
}

// SQLite's words for the last failure on `connection`; a failed open that had no memory for one
// leaves none.
inline std::string ConnectionError(sqlite3* connection) {
    return connection ? sqlite3_errmsg(connection) : "out of memory";
}

inline void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
    // SQLITE_STATIC: the caller's text outlives the step that reads it.
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                        SQLITE_STATIC, SQLITE_UTF8);
}

inline std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string_view(text, static_cast<size_t>(bytes)) : std::string_view();
}

}  // namespace silkline::store
