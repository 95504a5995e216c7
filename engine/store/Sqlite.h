#pragma once
// Thin RAII wrappers over the SQLite C API for the stores: a connection and a prepared statement.
// Every value reaches SQL through a bound parameter; no text is ever spliced into a statement.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <sqlite3.h>

namespace engine::sqlite {

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
/// An open connection; closing it (reset or destruction) finalizes nothing: statements must be gone.
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

/// One prepared statement. Binding or preparing errors are remembered and returned by step().
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Binds parameter `index` (1-based, as ?1, ?2 ... in the SQL).
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, int64_t value);

    /// SQLITE_ROW, SQLITE_DONE or the first error met while preparing, binding or stepping.
    int step();

    int64_t columnInt64(int column) const;
    std::string columnText(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    int error_ = SQLITE_OK;
};

/// Runs SQL that takes no parameters (pragmas, BEGIN, COMMIT). Returns the result code.
int exec(sqlite3* db, const char* sql);

/// "<sqlite's message> (code N)" for the last failure on `db`, or the generic text of `code`; for a
/// read-only folder, a -shm index that cannot be made or a write that found no room, what that means.
std::string describe(sqlite3* db, int code);

}  // namespace engine::sqlite
