#pragma once
// A look at a store's file that changes nothing in the save folder, for tools that only read (the
// analytics export). Even a read-only SQLite connection to a WAL database leaves -wal and -shm files
// behind, and a writable one checkpoints the WAL into the file; so the file is copied, with its -wal
// (the last commits of a killed game live there) and a rollback journal if one is left, into a
// private temporary folder, and the copy is opened there. A copy made while another program changed
// the files is made again.
#include <filesystem>
#include <string>

#include "engine/store/StoreDatabase.h"

namespace engine {

class StoreSnapshot {
public:
    enum class Status {
        Open,        // handle() reads the copy
        Missing,     // there is no such file
        Unreadable,  // the file cannot be copied, is not a database, or has no usable table
    };

    StoreSnapshot(const std::filesystem::path& file, const StoreSchema& schema);
    /// Removes the copy.
    ~StoreSnapshot();
    StoreSnapshot(const StoreSnapshot&) = delete;
    StoreSnapshot& operator=(const StoreSnapshot&) = delete;

    Status status() const { return status_; }
    /// Why the file is Unreadable.
    const std::string& problem() const { return problem_; }
    /// The copy (Open only).
    sqlite3* handle() const { return db_.get(); }
    /// False when the copy has no such table yet (nothing stored).
    bool hasTable() const { return hasTable_; }

private:
    bool copy(const std::filesystem::path& file, std::string& error) const;

    std::filesystem::path dir_;
    sqlite::Connection db_;
    Status status_ = Status::Unreadable;
    std::string problem_;
    bool hasTable_ = false;
};

}  // namespace engine
