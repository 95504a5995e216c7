// A store's file that cannot serve is reported in one log line, kept under a new name with its
// companions, and play goes on with a fresh file that saves again.
#include <memory>
#include <optional>
#include <regex>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/AnalyticsOutbox.h"
#include "engine/store/Settings.h"
#include "store/StoreTestSupport.h"

using namespace store_test;

namespace {

const engine::StoreOptions kShortWait{std::chrono::milliseconds(20)};

struct StoreKind {
    const char* label;
    const char* fileName;
    const char* tableSql;        // the store's own table
    const char* wrongTableSql;   // a table of the same name and another shape
    const char* mustFillSql;     // the store's columns, and one more that a new row must fill
    // Opens the store in `dir`, checks it is on disk and saves one value; then reopens and returns
    // whether that value was read back.
    bool (*savesAgain)(const fs::path& dir);
};

bool settingsSaveAgain(const fs::path& dir) {
    {
        auto s = engine::Settings::open(dir, kShortWait);
        if (s->inMemory()) return false;
        s->setInt("cash", 77);
    }
    auto s = engine::Settings::open(dir, kShortWait);
    return s->getInt("cash") == 77 && s->hasKey("cash");
}

bool analyticsSavesAgain(const fs::path& dir) {
    const nlohmann::json params = {{"level", 2}};
    {
        auto a = engine::AnalyticsOutbox::open(dir, kShortWait);
        if (a->inMemory()) return false;
        a->report("level_start", params);
    }
    auto events = engine::AnalyticsOutbox::open(dir, kShortWait)->events();
    return events.size() == 1 && events[0].name == "level_start" && events[0].params == params;
}

const StoreKind kStores[] = {
    {"Settings", "settings.db", "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
     "CREATE TABLE settings(key TEXT, value TEXT)",
     "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL, owner TEXT NOT NULL)", settingsSaveAgain},
    {"Analytics", "analytics.db",
     "CREATE TABLE events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, params TEXT NOT NULL, created_at TEXT NOT NULL)",
     "CREATE TABLE events(id INTEGER PRIMARY KEY, name TEXT, payload BLOB)",
     "CREATE TABLE events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, params TEXT NOT NULL, created_at TEXT NOT NULL, "
     "device TEXT NOT NULL)",
     analyticsSavesAgain},
};

// Holds whatever keeps a damage alive while the store opens.
using Holder = std::optional<engine::sqlite::Connection>;

struct Damage {
    const char* label;
    const char* expectedInLine;  // what the log line must say was wrong
    Holder (*make)(const StoreKind& store, const fs::path& file);
    bool withCompanions;         // -wal and -shm files lie beside it and must move with it
};

Holder notADatabase(const StoreKind&, const fs::path& file) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "this is a saved game, not an SQLite database\n";
    writeFile(file, text);
    return std::nullopt;
}

Holder notADatabaseWithCompanions(const StoreKind& store, const fs::path& file) {
    notADatabase(store, file);
    writeFile(fs::path(file.string() + "-wal"), std::string(4096, '\x5a'));
    writeFile(fs::path(file.string() + "-shm"), std::string(32768, '\x33'));
    return std::nullopt;
}

Holder corruptedPages(const StoreKind& store, const fs::path& file) {
    {
        auto db = rawOpen(file);
        rawExec(db.get(), "PRAGMA page_size=4096");
        rawExec(db.get(), store.tableSql);
        rawExec(db.get(), "CREATE TABLE filler(x TEXT)");
        rawExec(db.get(),
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                "INSERT INTO filler SELECT printf('%0200d', i) FROM n");
    }
    // Page 2 is the store table's root; overwrite it with noise, leaving the header page intact.
    std::string bytes = readFile(file);
    if (bytes.size() < 3 * 4096) throw std::runtime_error("test database too small");
    for (size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>((i * 37) & 0xff);
    writeFile(file, bytes);
    return std::nullopt;
}

Holder wrongSchema(const StoreKind& store, const fs::path& file) {
    auto db = rawOpen(file);
    rawExec(db.get(), store.wrongTableSql);
    return std::nullopt;
}

Holder aColumnTheStoreCannotFill(const StoreKind& store, const fs::path& file) {
    auto db = rawOpen(file);
    rawExec(db.get(), store.mustFillSql);
    return std::nullopt;
}

const Damage kDamages[] = {
    {"NotADatabase", "not a database", notADatabase, false},
    {"NotADatabaseWithWalAndShm", "not a database", notADatabaseWithCompanions, true},
    {"CorruptedPages", "corrupted pages", corruptedPages, false},
    {"WrongSchema", "wrong schema", wrongSchema, false},
    {"AColumnTheStoreCannotFill", "wrong schema", aColumnTheStoreCannotFill, false},
    // A file another program keeps locked is not damaged: see LockedStoreTest.cpp.
};

void PrintTo(const StoreKind& s, std::ostream* os) { *os << s.label; }
void PrintTo(const Damage& d, std::ostream* os) { *os << d.label; }

class DamagedStore : public ::testing::TestWithParam<std::tuple<StoreKind, Damage>> {};

}  // namespace

TEST_P(DamagedStore, IsReportedOnceKeptAsideAndReplacedByAFreshFile) {
    const auto& [store, damage] = GetParam();
    TempDir dir;
    const fs::path file = dir / store.fileName;
    Holder holder = damage.make(store, file);
    const std::string original = readFile(file);
    const std::string originalWal = readFile(file.string() + "-wal");
    const std::string originalShm = readFile(file.string() + "-shm");

    engine::LogCapture log;
    ASSERT_TRUE(store.savesAgain(dir.path()));

    ASSERT_EQ(log.lines().size(), 1u) << "one line for the whole incident, none on reopening";
    const std::string line = log.lines()[0];
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(line.find(damage.expectedInLine), std::string::npos) << line;

    std::vector<std::string> aside;
    for (const auto& name : dir.entriesStartingWith(std::string(store.fileName) + ".damaged-"))
        if (!name.ends_with("-wal") && !name.ends_with("-shm")) aside.push_back(name);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0], std::regex(std::string(store.fileName) + R"(\.damaged-\d{8}T\d{6}Z)")))
        << aside[0];
    const fs::path asidePath = dir / aside[0];
    EXPECT_NE(line.find("moved it to " + asidePath.string()), std::string::npos) << line;
    EXPECT_TRUE(readFile(asidePath) == original) << "the damaged file is kept exactly as it was found";
    if (damage.withCompanions) {
        EXPECT_TRUE(readFile(asidePath.string() + "-wal") == originalWal) << "the -wal moves with it, unchanged";
        EXPECT_FALSE(readFile(file.string() + "-wal") == originalWal) << "no stale -wal beside the fresh file";
        // The -shm is SQLite's scratch index of the -wal, rebuilt by every opening: it moves along but
        // its bytes carry nothing to keep.
        EXPECT_TRUE(fs::exists(asidePath.string() + "-shm"));
        EXPECT_FALSE(readFile(file.string() + "-shm") == originalShm);
    }
    holder.reset();
}

INSTANTIATE_TEST_SUITE_P(Stores, DamagedStore, ::testing::Combine(::testing::ValuesIn(kStores), ::testing::ValuesIn(kDamages)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param).label;
                         });

TEST(DamagedStoreFile, SomethingOtherThanAFileIsMovedAsideWithoutWaitingOnIt) {
    for (const StoreKind& store : kStores) {
        SCOPED_TRACE(store.label);
        TempDir dir;
        const fs::path file = dir / store.fileName;
        // A FIFO blocks whoever opens it for reading until a writer comes: the store must not open it.
        ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
        engine::LogCapture log;
        ASSERT_TRUE(store.savesAgain(dir.path()));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("not a regular file"), std::string::npos) << log.lines()[0];
        auto aside = dir.entriesStartingWith(std::string(store.fileName) + ".damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(fs::is_fifo(dir / aside[0])) << "kept as it was found";
    }
}
