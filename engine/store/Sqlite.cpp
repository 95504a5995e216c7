#include "engine/store/Sqlite.h"

namespace engine::sqlite {

Statement::Statement(sqlite3* db, std::string_view sql) {
    error_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (error_ == SQLITE_OK && stmt_ == nullptr) error_ = SQLITE_MISUSE;  // empty SQL
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, std::string_view text) {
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
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string describe(sqlite3* db, int code) {
    const char* text = db && sqlite3_errcode(db) == code ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return std::string(text) + " (code " + std::to_string(code) + ")";
}

}  // namespace engine::sqlite
