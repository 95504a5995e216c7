#pragma once
// Persistent integer settings ("cash", "Level", "Levels_Played"), kept in settings.db in the save
// folder: table settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL).
//
// A missing key reads 0. Every write is committed (and fsynced, see StoreDatabase.h) before the call
// returns, so a killed game never loses a value it had set. Reads come from a copy in memory that is
// changed only after the database has taken the write, so the file stays the truth; the copy also
// refills a fresh file if the old one fails during the run. A damaged file is moved aside and play
// goes on with a fresh one; with no writable folder the values live in memory for this run.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Subsystem.h"
#include "engine/store/StoreDatabase.h"

namespace engine {

class Settings : public Subsystem {
public:
    /// Opens or creates `saveDir`/settings.db (creating the folder). Never fails: see above.
    static std::unique_ptr<Settings> open(const std::filesystem::path& saveDir, StoreOptions options = {});
    /// The same, for `engine.addSubsystem<Settings>(saveDir)`.
    explicit Settings(const std::filesystem::path& saveDir, StoreOptions options = {});
    /// Settings in memory only, for this run (no save folder).
    Settings();

    /// The stored value, 0 when the key has never been set.
    int getInt(std::string_view key) const;
    bool hasKey(std::string_view key) const;
    /// Stores `value` under `key`; committed to the file before this returns.
    void setInt(std::string_view key, int value);
    /// Removes `key` (it reads 0 again); committed before this returns.
    void deleteKey(std::string_view key);

    /// True when the values are not being saved (no usable file this run).
    bool inMemory() const { return db_.inMemory(); }
    /// settings.db in the save folder (empty for in-memory settings).
    const std::filesystem::path& file() const { return db_.file(); }

private:
    void loadAll();
    /// Runs `write` against the database; on failure lets the store recover and rewrites every value
    /// (with `change` applied) into the new database.
    void commit(const std::string& during, const std::function<int(sqlite3*)>& write,
                const std::function<void(std::map<std::string, int, std::less<>>&)>& change);
    int writeAll(sqlite3* db, const std::map<std::string, int, std::less<>>& values) const;

    StoreDatabase db_;
    std::map<std::string, int, std::less<>> values_;
};

/// The running engine's settings. When none is installed, installs in-memory settings with a log line
/// (scene tests without a save folder still run); with no engine at all, a process-wide in-memory one.
Settings& settings();

}  // namespace engine
