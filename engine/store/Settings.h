#pragma once
// Persistent integer settings ("cash", "Level", "Levels_Played"), kept in settings.db in the save
// folder: table settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL). An existing table that
// differs only in looks (`value INT`, more columns, WITHOUT ROWID, `key` UNIQUE) is read and
// written as it is.
//
// A missing key reads 0. Every write is committed (and fsynced, see StoreDatabase.h) before the call
// returns, so a killed game never loses a value it had set. Reads come from a copy in memory, which
// is the game's truth for the run. When the file does not take a write (another program's lock, a
// read-only file or folder, a full disk) the change stays in that copy, the store says so in one log
// line, and every change not yet written goes to the file with the next write that succeeds, or with
// the last try when the store closes. A damaged file is moved aside and play goes on with a fresh
// one holding the values of the run; with no usable folder the values live in memory for this run.
//
// A file that another program keeps locked at opening is read as soon as it is free (each read and
// write tries again, without waiting). Its saved values then replace the ones of the run, and a key
// that the game read or set before that keeps the saved value in the file: a change made by a run
// that did not know the save is not written over it.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
    /// A last try, waiting for a lock, to write the changes not written yet; one log line if it fails.
    ~Settings() override;

    /// The stored value, 0 when the key has never been set.
    int getInt(std::string_view key) const;
    bool hasKey(std::string_view key) const;
    /// Stores `value` under `key`; committed to the file before this returns when the file takes it.
    void setInt(std::string_view key, int value);
    /// Removes `key` (it reads 0 again); committed before this returns when the file takes it.
    void deleteKey(std::string_view key);

    /// True when the values are not being saved (no usable file this run).
    bool inMemory() const { return db_.inMemory(); }
    /// Keys changed this run whose change is not in the file yet.
    size_t unsavedCount() const { return unsaved_.size(); }
    /// settings.db in the save folder (empty for in-memory settings).
    const std::filesystem::path& file() const { return db_.file(); }

private:
    using Values = std::map<std::string, int, std::less<>>;
    /// Reads the file's values into the copy (once; again only while it was locked).
    void readFile() const;
    /// Writes the changes not written yet (every value after the file was replaced).
    void save(std::string_view during);
    void change(std::string_view key, std::optional<int> value, std::string_view during);

    mutable StoreDatabase db_;
    mutable Values values_;
    // Changes not in the file yet: a value, or nothing for a deleted key.
    mutable std::map<std::string, std::optional<int>, std::less<>> unsaved_;
    mutable bool read_ = false;
    // Keys the game read or set while the file was still locked at opening, and which the file turned
    // out to hold: this run does not write them.
    mutable std::set<std::string, std::less<>> seenBeforeRead_;
    mutable std::set<std::string, std::less<>> keptAsSaved_;
};

/// The running engine's settings. When none is installed, installs in-memory settings with a log line
/// (scene tests without a save folder still run); with no engine at all, a process-wide in-memory one.
Settings& settings();

}  // namespace engine
