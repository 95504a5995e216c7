#pragma once
// The SQLite file of one store (settings, analytics outbox) in the save folder, opened so that what
// it holds is read whenever SQLite can read it, and play always goes on:
//  - damaged means SQLite cannot read the file (not a database, corrupted pages) or the file has no
//    table the store can use (see StoreSchema). Only such a file is renamed aside, to
//    "<name>.damaged-<UTC time>" with its -wal and -shm files ("<aside>-wal", "<aside>-shm", so that
//    SQLite still pairs them), kept and never deleted; a fresh file takes its place;
//  - a file that cannot be written (read-only file or folder, a disk too full even for the -shm
//    index) is still read: in place, else with an exclusive lock (the WAL index then lives in memory
//    and no -shm file is needed), else read-only without locks ("immutable"). Writes that fail are
//    one log line; the stores keep their changes in memory and write them when the file takes writes
//    again (or at the end of the run);
//  - a file that another program keeps locked beyond the busy timeout is never moved aside: the store
//    uses it once the lock is gone, so the other program's commits stay in the real file;
//  - when the folder cannot be made, or a damaged file cannot be replaced, the store goes on with an
//    in-memory database for this run.
// Each incident is one log line naming the file and what was wrong (and where a damaged file went).
//
// Durability: WAL journal with synchronous=FULL. A commit appends the changed pages to "<name>-wal"
// and fsyncs it before sqlite3_step returns, so a value the game was told is written survives
// a killed process (the data has left the process before the call returns) and also a power cut or
// an OS crash, which synchronous=NORMAL would not promise (it fsyncs only at checkpoints, so the
// last commits can roll back after a power loss; a phone running out of battery is ordinary). The
// stores write a few rows per level, so one fsync per write costs nothing a player can feel. WAL
// rather than a rollback journal because a commit is one sequential append and one fsync instead of
// a journal file, the database and several fsyncs, and readers never block the writer.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/Sqlite.h"

namespace engine {

/// The one table a store keeps. A table of that name in an existing file is usable when every one of
/// the store's statements compiles against it (so the columns it names exist and an upsert's
/// conflict target is unique) and every other column can be left out of a new row (nullable or with
/// a default). Declared types, extra columns and WITHOUT ROWID do not matter.
struct StoreSchema {
    std::string table;
    std::string createSql;                 // CREATE TABLE IF NOT EXISTS ...
    std::vector<std::string> statements;   // every statement the store runs on the table
    std::vector<std::string> columns;      // the columns the store fills
};

/// Checks a store file's pages and the shape of its table, reading only. SQLITE_OK when it can serve;
/// otherwise the failure (damage, another program's lock, I/O) with `problem` saying what was wrong.
/// `hasTable` tells whether the table exists (a file without it holds nothing yet).
int checkStoreFile(sqlite3* db, const StoreSchema& schema, std::string& problem, bool& hasTable);
/// True when a failure `code` means the file is damaged: it cannot be read as a database, or its
/// table cannot serve the store. Locks, read-only files and full disks are not damage.
bool meansDamage(int code);

struct StoreOptions {
    /// How long opening or writing waits for another program's lock before giving up for now
    /// (wall-clock milliseconds). After a write gave up, the next ones do not wait (the game does not
    /// stall on every save); the last save at the end of the run waits again.
    std::chrono::milliseconds busyTimeout{2000};
};

/// How the file is reached, from the fullest to the most limited.
enum class StoreAccess {
    Shared,         // read and write, shared with other programs (the WAL index in the -shm file)
    ExclusiveLock,  // read and write, locked for this run (the WAL index in memory: no -shm needed)
    Immutable,      // read only, without locks (the -wal file, if any, is not read)
    Memory,         // no file: an in-memory database for this run
};

class StoreDatabase {
public:
    /// Opens or creates `saveDir`/`fileName`, creating the folder. `contents` says what the file keeps
    /// in log lines ("settings", "analytics events").
    StoreDatabase(const std::filesystem::path& saveDir, std::string fileName, std::string contents,
                  StoreSchema schema, StoreOptions options);
    /// An in-memory database from the start (a run without a save folder).
    StoreDatabase(std::string contents, StoreSchema schema);
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    sqlite3* handle() const { return db_.get(); }
    bool inMemory() const { return access_ == StoreAccess::Memory; }
    StoreAccess access() const { return access_; }
    /// The file in the save folder (empty for a store that was in memory from the start).
    const std::filesystem::path& file() const { return file_; }
    /// False while another program has kept the file locked since it was opened: what it holds is not
    /// known yet. Reads and writes try again (without waiting) until it is free.
    bool checked() const { return checked_; }
    /// True when the last write (or the opening) could not write the file and nothing was written since.
    bool writesFailing() const { return failing_; }
    /// True when the file was found read-only at opening: writes are not tried this run (the opening's
    /// log line said that changes stay in memory).
    bool readOnlyForRun() const { return readOnly_ && checked_ && !inMemory(); }

    enum class Result {
        Done,      // read, or written and committed (fsynced)
        NotDone,   // the file is locked, read-only or its disk full: try again later
        Replaced,  // the file was damaged: moved aside and replaced by a fresh (empty) one, or by memory
    };

    /// Runs `statements` (SQLite result codes) in one transaction, creating the table first if it is
    /// missing. After Replaced nothing of them is stored: the caller writes everything it holds again.
    /// NotDone is one log line per incident, not per write.
    Result write(std::string_view during, const std::function<int(sqlite3*)>& statements);
    /// Runs the reading `statements` when the table exists (a file without it holds nothing yet).
    Result read(std::string_view during, const std::function<int(sqlite3*)>& statements);
    /// The next write or read waits the full busy timeout for a lock (the last save of a run).
    void waitOnNextAccess() { waitNext_ = true; }

private:
    struct Attempt {
        sqlite::Connection db;
        StoreAccess access = StoreAccess::Shared;
        int rc = SQLITE_OK;      // SQLITE_OK: checked and usable
        std::string problem;     // what was wrong (rc != SQLITE_OK)
        bool hasTable = false;
        bool readOnly = false;
    };

    Attempt openAs(StoreAccess access) const;
    int check(sqlite3* db, std::string& problem, bool& hasTable) const;
    void adopt(Attempt attempt);
    Result retryCheck();
    int runWrite(const std::function<int(sqlite3*)>& statements);
    void applyWait();
    void replaceWithFresh(const std::string& reason);
    void useMemory();
    std::string busyText(std::string_view during) const;

    std::filesystem::path file_;
    std::string contents_;
    StoreSchema schema_;
    StoreOptions options_;
    sqlite::Connection db_;
    StoreAccess access_ = StoreAccess::Shared;
    bool checked_ = true;
    bool hasTable_ = false;
    bool readOnly_ = false;   // told at opening: writes are not tried
    bool walChecked_ = false; // the journal has been switched to WAL (or found so)
    bool failing_ = false;
    bool waitNext_ = false;
    std::string lastError_;   // SQLite's message for the last failed write
};

}  // namespace engine
