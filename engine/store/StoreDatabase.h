#pragma once
// The SQLite file of one store (settings, analytics outbox) in the save folder, opened so that play
// always goes on:
//  - a damaged or unusable file (not a database, corrupted pages, a table of the wrong shape, a
//    read-only file, a file locked by another program beyond the busy timeout) is renamed aside to
//    "<name>.damaged-<UTC time>" together with its -wal and -shm files ("<aside>-wal", "<aside>-shm",
//    so that SQLite still pairs them), kept and never deleted; a fresh file takes its place;
//  - when not even a fresh file can be made (the folder cannot be created or written), the store goes
//    on with an in-memory database for this run, and the file on disk is left as it was.
// Each such incident is one log line naming the file, what was wrong and where the file went.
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
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/Sqlite.h"

namespace engine {

/// One column as `PRAGMA table_info` reports it.
struct StoreColumn {
    std::string name;
    std::string type;
    bool notNull = false;
    bool primaryKey = false;
};

/// The one table a store keeps and the shape an existing file's table must have.
struct StoreSchema {
    std::string table;
    std::string createSql;  // CREATE TABLE IF NOT EXISTS ...
    std::vector<StoreColumn> columns;
};

struct StoreOptions {
    /// How long opening or writing waits for another program's lock before the file counts as
    /// unusable (wall-clock milliseconds).
    std::chrono::milliseconds busyTimeout{2000};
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
    bool inMemory() const { return inMemory_; }
    /// The file in the save folder (empty for a store that was in memory from the start).
    const std::filesystem::path& file() const { return file_; }

    /// After a statement on handle() failed with `code` while doing `during` ("writing setting cash"):
    /// a damaged or locked file is moved aside and replaced by a fresh one; any other failure (disk
    /// full, I/O error) leaves the file as it is and goes on in memory. One log line. The caller then
    /// writes again what the new database must hold. Returns false when the store was in memory
    /// already (nothing is left to try).
    bool recover(int code, std::string_view during);

private:
    enum class Verdict { Usable, Damaged, Unwritable };
    struct Attempt {
        sqlite::Connection db;
        Verdict verdict = Verdict::Usable;
        std::string reason;
    };

    Attempt tryOpen() const;
    std::string shapeProblem(sqlite3* db) const;
    void replaceWithFresh(sqlite::Connection damaged, const std::string& reason);
    void useMemory();

    std::filesystem::path file_;
    std::string contents_;
    StoreSchema schema_;
    StoreOptions options_;
    sqlite::Connection db_;
    bool inMemory_ = false;
};

}  // namespace engine
