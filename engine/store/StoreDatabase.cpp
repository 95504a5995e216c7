#include "engine/store/StoreDatabase.h"

#include <optional>
#include <stdexcept>
#include <strings.h>

#include "engine/core/Log.h"
#include "engine/store/StoreAside.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// What a failed SQLite call says about the file.
enum class Fault {
    Damaged,      // the file cannot be read as a database, or its table cannot serve the store
    Busy,         // another program holds a lock
    Unavailable,  // the file, folder or device refuses (read-only, full, I/O error, out of memory)
};

Fault faultOf(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:       // a statement no longer fits the table (another program changed it)
        case SQLITE_CONSTRAINT:  // a column the store does not fill refuses the row
        case SQLITE_MISMATCH:
            return Fault::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Fault::Busy;
        default:
            return Fault::Unavailable;
    }
}

const char* accessName(StoreAccess access) {
    switch (access) {
        case StoreAccess::Shared: return "shared";
        case StoreAccess::ExclusiveLock: return "exclusive lock";
        case StoreAccess::Immutable: return "read-only without locks";
        case StoreAccess::Memory: return "memory";
    }
    return "?";
}

// SQLite's integrity report spans lines; a log line must not.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// "file:/abs/path?immutable=1", with the characters a URI gives meaning to escaped.
std::string immutableUri(const fs::path& file) {
    std::error_code ec;
    fs::path abs = fs::absolute(file, ec);
    std::string path = (ec ? file : abs).lexically_normal().string();
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02x}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?immutable=1";
}

bool hasNonEmptyWal(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(withSuffix(file, "-wal"), ec);
    return !ec && size > 0;
}

// Closes a connection to a file that is about to be moved aside without checkpointing its WAL, so
// the damaged file and its -wal are kept exactly as they were found.
void closeWithoutCheckpoint(sqlite::Connection db) {
    if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool journalIsWal(sqlite3* db) {
    sqlite::Statement s(db, "PRAGMA journal_mode");
    return s.step() == SQLITE_ROW && strcasecmp(s.columnText(0).c_str(), "wal") == 0;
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

    // Only a regular file can be a database; opening anything else can block for good (a FIFO waits
    // for a writer) or read a device.
    if (fs::exists(file_, ec) && !fs::is_regular_file(file_, ec)) {
        replaceWithFresh("not a regular file");
        return;
    }
    Attempt shared = openAs(StoreAccess::Shared);
    if (shared.rc == SQLITE_OK) {
        adopt(std::move(shared));
        if (readOnly_) {
            failing_ = true;
            logWarn("{} file {} is read-only: its saved {} are read, changes stay in memory for this run", contents_,
                    file_.string(), contents_);
        } else if (!hasTable_ || !walChecked_) {
            write("setting it up", nullptr);
        }
        return;
    }
    if (faultOf(shared.rc) == Fault::Damaged) {
        closeWithoutCheckpoint(std::move(shared.db));
        replaceWithFresh(shared.problem);
        return;
    }
    if (faultOf(shared.rc) == Fault::Busy) {
        // Never moved aside: the other program's later commits must land in this very file.
        db_ = std::move(shared.db);
        checked_ = false;
        failing_ = true;
        logWarn("{} file {} is {}; it is read and written once the other program lets go", contents_, file_.string(),
                busyText("opening it"));
        return;
    }
    if (!fs::exists(file_, ec)) {
        logWarn("cannot create {} file {} ({}); keeping {} in memory for this run", contents_, file_.string(),
                shared.problem, contents_);
        useMemory();
        return;
    }
    // The file is there but cannot be used in place (read-only folder, no room for the -shm index):
    // read it with fewer needs before giving up on what it holds.
    shared.db.reset();
    for (StoreAccess access : {StoreAccess::ExclusiveLock, StoreAccess::Immutable}) {
        Attempt limited = openAs(access);
        // Read without its -wal, the file alone may be mid-checkpoint: no proof of damage.
        bool walUnread = access == StoreAccess::Immutable && hasNonEmptyWal(file_);
        if (limited.rc != SQLITE_OK && faultOf(limited.rc) == Fault::Damaged && !walUnread) {
            closeWithoutCheckpoint(std::move(limited.db));
            replaceWithFresh(limited.problem);
            return;
        }
        if (limited.rc != SQLITE_OK && faultOf(limited.rc) == Fault::Busy) {
            db_ = std::move(limited.db);
            access_ = access;
            checked_ = false;
            failing_ = true;
            logWarn("{} file {} cannot be shared ({}) and is {}; it is read and written once the other program "
                    "lets go",
                    contents_, file_.string(), shared.problem, busyText("opening it"));
            return;
        }
        if (limited.rc != SQLITE_OK) continue;
        adopt(std::move(limited));
        if (readOnly_) {
            failing_ = true;
            logWarn("{} file {} cannot be used in place ({}); its saved {} are read {}{}, changes stay in memory for "
                    "this run",
                    contents_, file_.string(), shared.problem, contents_, accessName(access_),
                    hasNonEmptyWal(file_) ? " (the latest ones, in its -wal file, cannot be read here)" : "");
        } else if (!hasTable_ || !walChecked_) {
            // Locked for this run, with the WAL index in memory: the game needs no other program here,
            // and a write that still fails says so in its own line.
            write("setting it up", nullptr);
        }
        return;
    }
    logWarn("cannot read {} file {} ({}); keeping {} in memory for this run", contents_, file_.string(),
            shared.problem, contents_);
    useMemory();
}

StoreDatabase::StoreDatabase(std::string contents, StoreSchema schema)
    : contents_(std::move(contents)), schema_(std::move(schema)) {
    useMemory();
}

StoreDatabase::Attempt StoreDatabase::openAs(StoreAccess access) const {
    Attempt a;
    a.access = access;
    sqlite3* raw = nullptr;
    int rc = SQLITE_OK;
    switch (access) {
        case StoreAccess::Shared:
            rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            break;
        case StoreAccess::ExclusiveLock:
            rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
            break;
        case StoreAccess::Immutable:
        case StoreAccess::Memory:
            rc = sqlite3_open_v2(immutableUri(file_).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            break;
    }
    a.db.reset(raw);
    auto failed = [&](int code, const std::string& during) {
        a.rc = code;
        a.problem = during + ": " + sqlite::describe(raw, code);
        return std::move(a);
    };
    if (rc != SQLITE_OK) return failed(rc, "opening it");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, static_cast<int>(options_.busyTimeout.count()));
    if (access == StoreAccess::ExclusiveLock && (rc = sqlite::exec(raw, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK)
        return failed(rc, "asking for an exclusive lock");
    // The first statement reads the file's header and schema.
    if ((rc = sqlite::exec(raw, "PRAGMA synchronous=FULL")) != SQLITE_OK) return failed(rc, "reading it");
    a.rc = check(raw, a.problem, a.hasTable);
    a.readOnly = access == StoreAccess::Immutable || sqlite3_db_readonly(raw, "main") == 1;
    return a;
}

int StoreDatabase::check(sqlite3* db, std::string& problem, bool& hasTable) const {
    return checkStoreFile(db, schema_, problem, hasTable);
}

bool meansDamage(int code) { return faultOf(code) == Fault::Damaged; }

int checkStoreFile(sqlite3* db, const StoreSchema& schema, std::string& problem, bool& hasTable) {
    // Read-only checks, so that a damaged file is moved aside exactly as it was found.
    {
        sqlite::Statement check(db, "PRAGMA quick_check");
        int rc = check.step();
        if (rc != SQLITE_ROW) {
            problem = "checking the pages: " + sqlite::describe(db, rc);
            return rc;
        }
        std::string verdict = check.columnText(0);
        if (verdict != "ok") {
            problem = "corrupted pages: " + oneLine(verdict);
            return SQLITE_CORRUPT;
        }
    }
    struct Column {
        std::string name, type;
        bool notNull, hasDefault;
        int pk;
    };
    std::vector<Column> columns;
    {
        sqlite::Statement info(db, R"(SELECT name, type, "notnull", dflt_value IS NOT NULL, pk FROM pragma_table_info(?1))");
        info.bind(1, schema.table);
        int rc;
        while ((rc = info.step()) == SQLITE_ROW)
            columns.push_back({info.columnText(0), info.columnText(1), info.columnInt64(2) != 0,
                               info.columnInt64(3) != 0, static_cast<int>(info.columnInt64(4))});
        if (rc != SQLITE_DONE) {
            problem = "reading the table's columns: " + sqlite::describe(db, rc);
            return rc;
        }
    }
    hasTable = !columns.empty();
    if (!hasTable) return SQLITE_OK;  // no such table yet: it is created at the first write
    for (const std::string& sql : schema.statements) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
        std::string message = rc == SQLITE_OK ? std::string() : sqlite::describe(db, rc);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) {
            problem = faultOf(rc) == Fault::Damaged
                          ? "wrong schema: table " + schema.table + " cannot serve the store (" + message + ")"
                          : "reading the table's shape: " + message;
            return rc;
        }
    }
    for (const Column& c : columns) {
        bool filled = false;
        for (const std::string& name : schema.columns) filled = filled || strcasecmp(name.c_str(), c.name.c_str()) == 0;
        // An INTEGER PRIMARY KEY is the row id, which SQLite fills itself.
        bool rowId = c.pk == 1 && strcasecmp(c.type.c_str(), "INTEGER") == 0;
        if (!filled && c.notNull && !c.hasDefault && !rowId) {
            problem = "wrong schema: table " + schema.table + " has a column " + c.name +
                      " that must be given a value (NOT NULL without a default)";
            return SQLITE_CONSTRAINT;
        }
    }
    return SQLITE_OK;
}

void StoreDatabase::adopt(Attempt attempt) {
    db_ = std::move(attempt.db);
    access_ = attempt.access;
    hasTable_ = attempt.hasTable;
    readOnly_ = attempt.readOnly;
    checked_ = true;
    walChecked_ = readOnly_ || journalIsWal(db_.get());
}

StoreDatabase::Result StoreDatabase::retryCheck() {
    applyWait();
    std::string problem;
    bool hasTable = false;
    int rc = check(db_.get(), problem, hasTable);
    if (rc == SQLITE_OK) {
        checked_ = true;
        hasTable_ = hasTable;
        readOnly_ = sqlite3_db_readonly(db_.get(), "main") == 1;
        walChecked_ = readOnly_ || journalIsWal(db_.get());
        return Result::Done;
    }
    if (faultOf(rc) == Fault::Damaged) {
        closeWithoutCheckpoint(std::move(db_));
        replaceWithFresh(problem);
        return Result::Replaced;
    }
    return Result::NotDone;  // still locked (told at opening) or unreadable for now
}

void StoreDatabase::applyWait() {
    // After a failed write the game does not stall on every later one; the last save waits again.
    bool wait = waitNext_ || !failing_;
    sqlite3_busy_timeout(db_.get(), wait ? static_cast<int>(options_.busyTimeout.count()) : 0);
}

StoreDatabase::Result StoreDatabase::write(std::string_view during, const std::function<int(sqlite3*)>& statements) {
    if (!inMemory() && !checked_) {
        Result checkedNow = retryCheck();
        if (checkedNow != Result::Done) {
            waitNext_ = false;
            return checkedNow;
        }
    }
    if (readOnly_) return Result::NotDone;  // told at opening
    applyWait();
    waitNext_ = false;
    int rc = runWrite(statements);
    if (rc == SQLITE_OK) {
        if (failing_) logInfo("{} file {} can be written again: the changes kept in memory are in it now", contents_, file_.string());
        failing_ = false;
        return Result::Done;
    }
    const std::string message = lastError_;
    if (inMemory()) {
        // An in-memory database fails only when the process is out of memory.
        logError("{} in memory: {} failed: {}", contents_, during, message);
        return Result::NotDone;
    }
    if (faultOf(rc) == Fault::Damaged) {
        closeWithoutCheckpoint(std::move(db_));
        replaceWithFresh(std::string(during) + " failed: " + message);
        return Result::Replaced;
    }
    if (!failing_) {
        failing_ = true;
        std::string reason = faultOf(rc) == Fault::Busy ? busyText(during) : std::string(during) + " failed: " + message;
        logWarn("cannot write {} file {} ({}); play goes on with the {} in memory, written once the file takes "
                "writes again",
                contents_, file_.string(), reason, contents_);
    }
    return Result::NotDone;
}

StoreDatabase::Result StoreDatabase::read(std::string_view during, const std::function<int(sqlite3*)>& statements) {
    if (!inMemory() && !checked_) {
        Result checkedNow = retryCheck();
        if (checkedNow != Result::Done) {
            waitNext_ = false;
            return checkedNow;
        }
    }
    applyWait();
    waitNext_ = false;
    if (!hasTable_) return Result::Done;  // nothing stored yet
    int rc = statements(db_.get());
    if (rc == SQLITE_OK) return Result::Done;
    std::string message = sqlite::describe(db_.get(), rc);
    if (!inMemory() && faultOf(rc) == Fault::Damaged) {
        closeWithoutCheckpoint(std::move(db_));
        replaceWithFresh(std::string(during) + " failed: " + message);
        return Result::Replaced;
    }
    logWarn("cannot read {} file {} ({}); trying again later", contents_, file_.string(),
            faultOf(rc) == Fault::Busy ? busyText(during) : std::string(during) + " failed: " + message);
    return Result::NotDone;
}

int StoreDatabase::runWrite(const std::function<int(sqlite3*)>& statements) {
    sqlite3* db = db_.get();
    int rc = SQLITE_OK;
    auto fail = [&](int code) {
        lastError_ = sqlite::describe(db, code);  // before ROLLBACK resets the connection's error
        if (!sqlite3_get_autocommit(db)) sqlite::exec(db, "ROLLBACK");
        return code;
    };
    if (!walChecked_) {
        sqlite::Statement wal(db, "PRAGMA journal_mode=WAL");
        rc = wal.step();
        if (rc != SQLITE_ROW) return fail(rc);
        walChecked_ = true;  // WAL, or the mode SQLite had to keep (it reports which, without an error)
    }
    if ((rc = sqlite::exec(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc);
    if (!hasTable_ && (rc = sqlite::exec(db, schema_.createSql.c_str())) != SQLITE_OK) return fail(rc);
    if (statements && (rc = statements(db)) != SQLITE_OK) return fail(rc);
    if ((rc = sqlite::exec(db, "COMMIT")) != SQLITE_OK) return fail(rc);
    hasTable_ = true;
    return SQLITE_OK;
}

std::string StoreDatabase::busyText(std::string_view during) const {
    return "locked by another program for more than " + std::to_string(options_.busyTimeout.count()) +
           " ms while " + std::string(during);
}

void StoreDatabase::replaceWithFresh(const std::string& reason) {
    db_.reset();
    std::string moveError;
    std::optional<fs::path> aside = moveAside(file_, moveError);
    if (!aside) {
        logWarn("{} file {} is unusable ({}) and cannot be moved aside ({}); keeping {} in memory for this run",
                contents_, file_.string(), reason, moveError, contents_);
        useMemory();
        return;
    }
    Attempt fresh = openAs(StoreAccess::Shared);
    if (fresh.rc == SQLITE_OK && fresh.readOnly) fresh.problem = "the new file is read-only";
    if (fresh.rc == SQLITE_OK && !fresh.readOnly) {
        adopt(std::move(fresh));
        failing_ = false;
        if (runWrite(nullptr) == SQLITE_OK) {
            logWarn("{} file {} is unusable ({}); moved it to {} and started a fresh file", contents_, file_.string(),
                    reason, aside->string());
            return;
        }
        fresh.problem = "creating the table: " + lastError_;
    }
    logWarn("{} file {} is unusable ({}); moved it to {}, but a fresh file cannot be made ({}); keeping {} in "
            "memory for this run",
            contents_, file_.string(), reason, aside->string(), fresh.problem, contents_);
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
    access_ = StoreAccess::Memory;
    checked_ = true;
    hasTable_ = true;
    readOnly_ = false;
    walChecked_ = true;
    failing_ = false;
}

}  // namespace engine
