/*
 * The constructor does the whole job: it makes a temporary folder, copies the database and its
 * companions there, opens the copy and has checkStoreFile look at it. It leaves early at the first
 * failure, with status_ still Unreadable and problem_ filled in. The destructor closes the copy
 * and deletes the folder.
 */
#include "engine/store/StoreSnapshot.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/store/StoreAside.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The files SQLite reads besides the database: the WAL and a rollback journal left by a crash. The
// -shm index is rebuilt from the WAL.
constexpr const char* kReadCompanions[] = {"-wal", "-journal"};

// A missing file has no size and the time that last_write_time returns on error, so a companion
// absent both times compares equal.
struct Stamp {
    std::optional<uintmax_t> size;
    fs::file_time_type written;
    bool operator==(const Stamp&) const = default;
};

std::vector<Stamp> stamps(const fs::path& file) {
    std::vector<Stamp> out;
    auto stampOf = [](const fs::path& p) {
        std::error_code ec;
        Stamp s;
        auto size = fs::file_size(p, ec);
        if (!ec) s.size = size;
        s.written = fs::last_write_time(p, ec);
        return s;
    };
    out.push_back(stampOf(file));
    for (const char* suffix : kReadCompanions) out.push_back(stampOf(withSuffix(file, suffix)));
    return out;
}

}  // namespace

StoreSnapshot::StoreSnapshot(const fs::path& file, const StoreSchema& schema) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        status_ = Status::Missing;
        return;
    }
    if (!fs::is_regular_file(file, ec)) {
        problem_ = "it is not a regular file";
        return;
    }
    std::string pattern = (fs::temp_directory_path(ec) / "towertaxi-snapshot-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
        problem_ = "cannot make a private folder for a copy of it";
        return;
    }
    // Set once the folder exists, because the destructor takes an empty dir_ to mean there is
    // nothing to remove.
    dir_ = pattern;
    std::string error;
    bool copied = false;
    // A game writing at the same moment changes the files under the copy: copy again.
    for (int attempt = 0; attempt < 3 && !copied; ++attempt) {
        auto before = stamps(file);
        if (!copy(file, error)) {
            problem_ = error;
            return;
        }
        // The copy counts when sizes and times are the same after it as before it; otherwise the
        // next attempt overwrites it, three attempts at most.
        copied = stamps(file) == before;
    }
    if (!copied) {
        problem_ = "it kept changing while it was copied";
        return;
    }
    const fs::path copyPath = dir_ / file.filename();
    sqlite3* raw = nullptr;
    // Writable, so that SQLite can recover the WAL or roll back the journal in the copy. Without
    // the CREATE flag a missing copy is an error, not a new empty database.
    int rc = sqlite3_open_v2(copyPath.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Owned before rc is looked at: a failed open can still return a handle, which describe reads
    // and which must be closed.
    db_.reset(raw);
    if (rc == SQLITE_OK) sqlite3_extended_result_codes(raw, 1);
    if (rc != SQLITE_OK) {
        problem_ = "opening a copy of it: " + sqlite::describe(raw, rc);
        return;
    }
    rc = checkStoreFile(raw, schema, problem_, hasTable_);
    if (rc != SQLITE_OK) return;
    status_ = Status::Open;
}

StoreSnapshot::~StoreSnapshot() {
    // Closing can still write to the copy's files, so it comes before their removal.
    db_.reset();
    if (dir_.empty()) return;
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

bool StoreSnapshot::copy(const fs::path& file, std::string& error) const {
    auto copyOne = [&](const fs::path& from) {
        std::error_code ec;
        fs::copy_file(from, dir_ / from.filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) error = "cannot copy " + from.string() + ": " + ec.message();
        return !ec;
    };
    if (!copyOne(file)) return false;
    for (const char* suffix : kReadCompanions) {
        fs::path companion = withSuffix(file, suffix);
        std::error_code ec;
        fs::path inCopy = dir_ / companion.filename();
        if (fs::exists(companion, ec)) {
            if (!copyOne(companion)) return false;
        } else {
            fs::remove(inCopy, ec);  // from an earlier attempt
        }
    }
    return true;
}

}  // namespace engine
