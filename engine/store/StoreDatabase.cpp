#include "engine/store/StoreDatabase.h"

#include <optional>
#include <stdexcept>
#include <strings.h>

#include "engine/core/Log.h"
#include "engine/store/UtcClock.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The companions SQLite keeps beside a WAL database.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// Failures that say the file itself cannot serve (so a fresh file can), as against the folder or the
// device failing (where a fresh file would fail the same way).
bool meansDamagedFile(int code) {
    switch (code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_NOMEM:
        case SQLITE_NOLFS:
        case SQLITE_AUTH:
            return false;
        default:
            return true;  // corrupt, not a database, locked, read-only, a schema we cannot use ...
    }
}

// SQLite's integrity report spans lines; a log line must not.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

std::string describeColumns(const std::vector<StoreColumn>& columns) {
    std::string out = "(";
    for (size_t i = 0; i < columns.size(); ++i) {
        const StoreColumn& c = columns[i];
        if (i) out += ", ";
        out += c.name;
        if (!c.type.empty()) out += " " + c.type;
        if (c.primaryKey) out += " PRIMARY KEY";
        if (c.notNull) out += " NOT NULL";
    }
    return out + ")";
}

// Closes a connection to a file that is about to be moved aside without checkpointing its WAL, so
// the damaged file and its -wal are kept exactly as they were found.
void closeWithoutCheckpoint(sqlite::Connection db) {
    if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

// Renames `file` and its -wal/-shm to "<file>.damaged-<UTC time>[-N]...". Returns the new name of
// the main file, or nothing with `error` set.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const std::string stamp = compactUtc(std::chrono::system_clock::now());
    fs::path aside;
    for (int n = 1;; ++n) {
        std::string suffix = ".damaged-" + stamp;
        if (n > 1) suffix += fmt::format("-{}", n);  // a second damaged file within the same second
        aside = withSuffix(file, suffix);
        std::error_code ec;
        bool taken = fs::exists(aside, ec);
        for (const char* suffix : kCompanionSuffixes) taken = taken || fs::exists(withSuffix(aside, suffix), ec);
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = "cannot rename it: " + ec.message();
        return std::nullopt;
    }
    for (const char* suffix : kCompanionSuffixes) {
        fs::path companion = withSuffix(file, suffix);
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, withSuffix(aside, suffix), ec);
        if (ec) {
            error = "moved it to " + aside.string() + " but cannot rename " + companion.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

}  // namespace

StoreDatabase::StoreDatabase(const fs::path& saveDir, std::string fileName, std::string contents,
                             StoreSchema schema, StoreOptions options)
    : file_(saveDir / fileName), contents_(std::move(contents)), schema_(std::move(schema)), options_(options) {
    std::error_code ec;
    fs::create_directories(saveDir, ec);
    if (ec) {
        logWarn("cannot create the save folder {} for {} file {} ({}); keeping {} in memory for this run",
                saveDir.string(), contents_, file_.string(), ec.message(), contents_);
        useMemory();
        return;
    }
    Attempt attempt = tryOpen();
    switch (attempt.verdict) {
        case Verdict::Usable:
            db_ = std::move(attempt.db);
            break;
        case Verdict::Damaged:
            replaceWithFresh(std::move(attempt.db), attempt.reason);
            break;
        case Verdict::Unwritable:
            logWarn("cannot open {} file {} ({}); keeping {} in memory for this run", contents_, file_.string(),
                    attempt.reason, contents_);
            useMemory();
            break;
    }
}

StoreDatabase::StoreDatabase(std::string contents, StoreSchema schema)
    : contents_(std::move(contents)), schema_(std::move(schema)) {
    useMemory();
}

bool StoreDatabase::recover(int code, std::string_view during) {
    std::string reason = std::string(during) + " failed: " + sqlite::describe(db_.get(), code);
    if (inMemory_) {
        logError("{} in memory: {}", contents_, reason);
        return false;
    }
    if (meansDamagedFile(code)) {
        replaceWithFresh(std::move(db_), reason);
    } else {
        logWarn("cannot write {} file {} ({}); leaving it as it is and keeping {} in memory for this run",
                contents_, file_.string(), reason, contents_);
        db_.reset();
        useMemory();
    }
    return true;
}

StoreDatabase::Attempt StoreDatabase::tryOpen() const {
    Attempt a;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    a.db.reset(raw);
    auto failed = [&](int code, const std::string& during) {
        a.verdict = meansDamagedFile(code) ? Verdict::Damaged : Verdict::Unwritable;
        a.reason = (code & 0xff) == SQLITE_BUSY
                       ? "locked by another program for more than " + std::to_string(options_.busyTimeout.count()) +
                             " ms while " + during
                       : during + ": " + sqlite::describe(raw, code);
        return std::move(a);
    };
    if (rc != SQLITE_OK) return failed(rc, "opening");
    sqlite3_busy_timeout(raw, static_cast<int>(options_.busyTimeout.count()));
    if (sqlite3_db_readonly(raw, "main") == 1) {
        a.verdict = Verdict::Damaged;
        a.reason = "the file is read-only";
        return a;
    }
    // Read-only checks first, so that a damaged file is moved aside exactly as it was found.
    {
        sqlite::Statement check(raw, "PRAGMA quick_check");
        rc = check.step();
        if (rc != SQLITE_ROW) return failed(rc, "checking the pages");
        std::string verdict = check.columnText(0);
        if (verdict != "ok") {
            a.verdict = Verdict::Damaged;
            a.reason = "corrupted pages: " + oneLine(verdict);
            return a;
        }
    }
    if (std::string problem = shapeProblem(raw); !problem.empty()) {
        a.verdict = Verdict::Damaged;
        a.reason = problem;
        return a;
    }
    if ((rc = sqlite::exec(raw, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return failed(rc, "switching to WAL");
    if ((rc = sqlite::exec(raw, "PRAGMA synchronous=FULL")) != SQLITE_OK) return failed(rc, "setting up");
    if ((rc = sqlite::exec(raw, "BEGIN IMMEDIATE")) != SQLITE_OK) return failed(rc, "locking it for writing");
    if ((rc = sqlite::exec(raw, schema_.createSql.c_str())) != SQLITE_OK) return failed(rc, "creating the table");
    if ((rc = sqlite::exec(raw, "COMMIT")) != SQLITE_OK) return failed(rc, "creating the table");
    return a;
}

std::string StoreDatabase::shapeProblem(sqlite3* db) const {
    sqlite::Statement info(db, R"(SELECT name, type, "notnull", pk FROM pragma_table_info(?1))");
    info.bind(1, schema_.table);
    std::vector<StoreColumn> found;
    int rc;
    while ((rc = info.step()) == SQLITE_ROW)
        found.push_back({info.columnText(0), info.columnText(1), info.columnInt64(2) != 0, info.columnInt64(3) != 0});
    if (rc != SQLITE_DONE) return "reading the table's columns: " + sqlite::describe(db, rc);
    if (found.empty()) return {};  // no such table yet: it is created next
    bool same = found.size() == schema_.columns.size();
    for (size_t i = 0; same && i < found.size(); ++i) {
        const StoreColumn& want = schema_.columns[i];
        same = found[i].name == want.name && strcasecmp(found[i].type.c_str(), want.type.c_str()) == 0 &&
               found[i].notNull == want.notNull && found[i].primaryKey == want.primaryKey;
    }
    if (same) return {};
    return "wrong schema: table " + schema_.table + " has columns " + describeColumns(found) + " instead of " +
           describeColumns(schema_.columns);
}

void StoreDatabase::replaceWithFresh(sqlite::Connection damaged, const std::string& reason) {
    closeWithoutCheckpoint(std::move(damaged));
    std::string moveError;
    std::optional<fs::path> aside = moveAside(file_, moveError);
    if (!aside) {
        logWarn("{} file {} is unusable ({}) and cannot be moved aside ({}); keeping {} in memory for this run",
                contents_, file_.string(), reason, moveError, contents_);
        useMemory();
        return;
    }
    Attempt fresh = tryOpen();
    if (fresh.verdict == Verdict::Usable) {
        db_ = std::move(fresh.db);
        logWarn("{} file {} is unusable ({}); moved it to {} and started a fresh file", contents_, file_.string(),
                reason, aside->string());
        return;
    }
    logWarn("{} file {} is unusable ({}); moved it to {}, but a fresh file cannot be made ({}); keeping {} in "
            "memory for this run",
            contents_, file_.string(), reason, aside->string(), fresh.reason, contents_);
    useMemory();
}

void StoreDatabase::useMemory() {
    db_.reset();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc == SQLITE_OK) rc = sqlite::exec(raw, schema_.createSql.c_str());
    // An in-memory database fails only when the process is out of memory.
    if (rc != SQLITE_OK) throw std::runtime_error("cannot create an in-memory " + contents_ + " store: " +
                                                  sqlite::describe(raw, rc));
    inMemory_ = true;
}

}  // namespace engine
