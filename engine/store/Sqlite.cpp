/*
 * Wraps prepared statements so that a chain of binds needs no checks: the first error is kept,
 * later binds are skipped and step() returns it. Column reads are meaningful only after step() has
 * returned SQLITE_ROW.
 */
#include "engine/store/Sqlite.h"

namespace engine::sqlite {

Statement::Statement(sqlite3* db, std::string_view sql) {
    error_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (error_ == SQLITE_OK && stmt_ == nullptr) error_ = SQLITE_MISUSE;  // empty SQL
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away after the
    // bind.
    if (error_ == SQLITE_OK)
        error_ = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind(int index, int64_t value) {
    if (error_ == SQLITE_OK) error_ = sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

int Statement::step() {
    if (error_ != SQLITE_OK) return error_;
    int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) error_ = rc;
    return rc;
}

int64_t Statement::columnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::columnText(int column) const {
    // The text is fetched before its byte count, since the conversion to text can change the
    // length; NULL gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

namespace {
// What SQLite's terse text means for a player's save folder, for the codes it does not spell out.
const char* hint(int code) {
    // These are extended codes, so they match only on a connection with extended result codes
    // switched on.
    switch (code) {
        case SQLITE_READONLY_DIRECTORY: return ": the folder is read-only";
        case SQLITE_READONLY_CANTINIT:
        case SQLITE_IOERR_SHMOPEN:
        case SQLITE_IOERR_SHMSIZE:
        case SQLITE_IOERR_SHMMAP: return ": the -shm index beside it cannot be made";
        case SQLITE_IOERR_WRITE: return ": the write did not go through (a full disk, a size limit or a failing device)";
        default: return "";
    }
}
}  // namespace

std::string describe(sqlite3* db, int code) {
    // The connection's own message is used only while its current error is still `code`; otherwise
    // it would describe another failure, and the generic text is used.
    const char* text = db && sqlite3_errcode(db) == code ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return std::string(text) + " (code " + std::to_string(code) + hint(code) + ")";
}

}  // namespace engine::sqlite
