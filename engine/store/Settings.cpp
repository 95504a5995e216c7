#include "engine/store/Settings.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

StoreSchema settingsSchema() {
    return {"settings",
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
            {{"key", "TEXT", false, true}, {"value", "INTEGER", true, false}}};
}

constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

int upsert(sqlite3* db, std::string_view key, int value) {
    sqlite::Statement s(db, kUpsert);
    s.bind(1, key).bind(2, static_cast<int64_t>(value));
    int rc = s.step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

std::unique_ptr<Settings> Settings::open(const std::filesystem::path& saveDir, StoreOptions options) {
    return std::make_unique<Settings>(saveDir, options);
}

Settings::Settings(const std::filesystem::path& saveDir, StoreOptions options)
    : db_(saveDir, "settings.db", "settings", settingsSchema(), options) {
    loadAll();
}

Settings::Settings() : db_("settings", settingsSchema()) {}

void Settings::loadAll() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        values_.clear();
        sqlite::Statement s(db_.handle(), "SELECT key, value FROM settings");
        int rc;
        while ((rc = s.step()) == SQLITE_ROW) {
            // The column holds 64-bit integers; a value the game never wrote is clamped into range.
            int64_t v = std::clamp<int64_t>(s.columnInt64(1), std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max());
            values_[s.columnText(0)] = static_cast<int>(v);
        }
        if (rc == SQLITE_DONE || !db_.recover(rc, "reading the settings")) return;
    }
}

int Settings::getInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool Settings::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Settings::setInt(std::string_view key, int value) {
    commit(
        "writing setting " + std::string(key), [&](sqlite3* db) { return upsert(db, key, value); },
        [&](auto& values) { values.insert_or_assign(std::string(key), value); });
}

void Settings::deleteKey(std::string_view key) {
    commit(
        "deleting setting " + std::string(key),
        [&](sqlite3* db) {
            sqlite::Statement s(db, "DELETE FROM settings WHERE key = ?1");
            s.bind(1, key);
            int rc = s.step();
            return rc == SQLITE_DONE ? SQLITE_OK : rc;
        },
        [&](auto& values) {
            if (auto it = values.find(key); it != values.end()) values.erase(it);
        });
}

void Settings::commit(const std::string& during, const std::function<int(sqlite3*)>& write,
                      const std::function<void(std::map<std::string, int, std::less<>>&)>& change) {
    int rc = write(db_.handle());
    if (rc == SQLITE_OK) {
        change(values_);
        return;
    }
    // The file failed: the store moves it aside (or goes to memory), and the new database gets every
    // value, this change included. An in-memory database does not fail short of running out of memory.
    auto next = values_;
    change(next);
    while (db_.recover(rc, during)) {
        rc = writeAll(db_.handle(), next);
        if (rc == SQLITE_OK) break;
    }
    values_ = std::move(next);
}

int Settings::writeAll(sqlite3* db, const std::map<std::string, int, std::less<>>& values) const {
    int rc = sqlite::exec(db, "BEGIN IMMEDIATE");
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) rc = upsert(db, it->first, it->second);
    if (rc == SQLITE_OK) rc = sqlite::exec(db, "COMMIT");
    if (rc != SQLITE_OK) sqlite::exec(db, "ROLLBACK");
    return rc;
}

Settings& settings() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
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
