/*
 * Serves integer settings from a copy in memory and carries each change to a SQLite table. Reads
 * are answered from the copy; a change goes into the copy and into a map of unsaved changes, which
 * one transaction writes out and a committed write empties. Nothing is written until the file has
 * been read once, since the merge at that point decides which of the run's changes may reach it.
 */
#include "engine/store/Settings.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kSelectAll = "SELECT key, value FROM settings";
// Needs a unique `key`: SQLite refuses to prepare this without one, and the schema check then
// treats the table as unfit.
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";

// An existing table is checked by preparing these statements against it, and the column list names
// what the store fills, so both must follow any change to the SQL.
StoreSchema settingsSchema() {
    return {"settings",
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
            {kSelectAll, kUpsert, kDelete},
            {"key", "value"}};
}

int upsert(sqlite3* db, std::string_view key, int value) {
    sqlite::Statement s(db, kUpsert);
    s.bind(1, key).bind(2, static_cast<int64_t>(value));
    int rc = s.step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int erase(sqlite3* db, std::string_view key) {
    sqlite::Statement s(db, kDelete);
    s.bind(1, key);
    int rc = s.step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

}  // namespace

std::unique_ptr<Settings> Settings::open(const std::filesystem::path& saveDir, StoreOptions options) {
    return std::make_unique<Settings>(saveDir, options);
}

Settings::Settings(const std::filesystem::path& saveDir, StoreOptions options)
    : db_(saveDir, "settings.db", "settings", settingsSchema(), options) {
    readFile();
}

// With nothing to load, the copy counts as read from the start, so changes are not held back.
Settings::Settings() : db_("settings", settingsSchema()), read_(true) {}

Settings::~Settings() {
    if (unsaved_.empty() || db_.readOnlyForRun()) return;
    db_.waitOnNextAccess();
    if (!read_) readFile();
    // The read above uses up the wait, so it is asked for again for the write.
    db_.waitOnNextAccess();
    save("writing the settings at the end of the run");
    if (unsaved_.empty()) return;
    std::vector<std::string> keys;
    for (const auto& [key, value] : unsaved_) keys.push_back(key);
    logWarn("{} setting(s) changed this run are not saved in {}: {}", keys.size(), file().string(), joined(keys));
}

void Settings::readFile() const {
    Values found;
    StoreDatabase::Result r = db_.read("reading the settings", [&found](sqlite3* db) {
        found.clear();
        sqlite::Statement s(db, kSelectAll);
        int rc;
        while ((rc = s.step()) == SQLITE_ROW) {
            // The column holds 64-bit integers; a value the game never wrote is clamped into range.
            int64_t v = std::clamp<int64_t>(s.columnInt64(1), std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max());
            // Clamping first keeps the cast in range: a stored 3000000000 reads as 2147483647.
            found[s.columnText(0)] = static_cast<int>(v);
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    });
    if (r == StoreDatabase::Result::NotDone) return;  // locked: tried again at the next read or write
    std::vector<std::string> kept;
    for (const auto& [key, value] : found) {
        // Say the run read `cash` as 0 while the file was locked, then set it to 5, and the file
        // holds 900: the copy becomes 900 and the pending 5 is dropped. A touched key that the
        // file lacks keeps its pending change.
        if (seenBeforeRead_.count(key)) {
            kept.push_back(key);
            keptAsSaved_.insert(key);
            unsaved_.erase(key);
        }
        values_.insert_or_assign(key, value);  // the save wins over what the run assumed without it
    }
    // Done after the merge, so that rows read before the damage was met go into the fresh file
    // too.
    if (r == StoreDatabase::Result::Replaced)
        for (const auto& [key, value] : values_) unsaved_.insert_or_assign(key, value);  // a fresh file holds nothing
    read_ = true;
    seenBeforeRead_.clear();
    if (!kept.empty())
        logWarn("settings file {} is free again and read: its saved values of {} replace this run's, which are not "
                "written over them",
                file().string(), joined(kept));
}

int Settings::getInt(std::string_view key) const {
    if (!read_) readFile();
    // Even a read counts: the game may act on the 0 it got, so what it sets later must not replace
    // the save.
    if (!read_) seenBeforeRead_.emplace(key);
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool Settings::hasKey(std::string_view key) const {
    if (!read_) readFile();
    if (!read_) seenBeforeRead_.emplace(key);
    return values_.find(key) != values_.end();
}

void Settings::setInt(std::string_view key, int value) { change(key, value, "writing setting " + std::string(key)); }

void Settings::deleteKey(std::string_view key) { change(key, std::nullopt, "deleting setting " + std::string(key)); }

void Settings::change(std::string_view key, std::optional<int> value, std::string_view during) {
    if (!read_) readFile();
    if (!read_) seenBeforeRead_.emplace(key);
    if (value)
        values_.insert_or_assign(std::string(key), *value);
    else if (auto it = values_.find(key); it != values_.end())
        values_.erase(it);
    if (keptAsSaved_.count(key)) return;  // this run started without the save: the save stays as it is
    unsaved_.insert_or_assign(std::string(key), value);
    save(during);
}

void Settings::save(std::string_view during) {
    if (!read_) readFile();
    if (!read_ || unsaved_.empty()) return;
    // The first error makes the database roll back, so the changes land together or not at all;
    // the map stays untouched for another try.
    auto writeChanges = [this](sqlite3* db) {
        for (const auto& [key, value] : unsaved_) {
            int rc = value ? upsert(db, key, *value) : erase(db, key);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    };
    StoreDatabase::Result r = db_.write(during, writeChanges);
    // A damaged file was replaced by a fresh one (or by memory): it gets every value of the run.
    for (int again = 0; r == StoreDatabase::Result::Replaced && again < 3; ++again) {
        // A deleted key is not in the copy; its pending erase finds no row in the fresh table and
        // does no harm.
        for (const auto& [key, value] : values_) unsaved_.insert_or_assign(key, value);
        r = db_.write("writing every setting again", writeChanges);
    }
    if (r == StoreDatabase::Result::Done) unsaved_.clear();
}

Settings& settings() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
        // The lambda runs on the first call only, so the warning is logged once; these values do
        // not pass to an engine started later.
        static std::unique_ptr<Settings> detached = [] {
            logWarn("no engine is running: keeping settings in memory");
            return std::make_unique<Settings>();
        }();
        return *detached;
    }
    if (Settings* s = engine->subsystem<Settings>()) return *s;
    logInfo("no settings store installed: keeping settings in memory for this run");
    return engine->addSubsystem<Settings>();
}

}  // namespace engine
