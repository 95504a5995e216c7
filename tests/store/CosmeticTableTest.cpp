// A table that differs from the store's own only in looks (declared types, more columns, another
// column order, WITHOUT ROWID, a UNIQUE key instead of a primary key) is not damage: its saved values
// are read and played, the game writes into it as it is, and nothing is moved aside.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/AnalyticsOutbox.h"
#include "engine/store/Settings.h"
#include "store/StoreTestSupport.h"

using namespace store_test;

namespace {

// One table shape. The test runs createSql and later compares it with the text in sqlite_master,
// so it has to be spelled as SQLite keeps it: upper-case CREATE TABLE, single spaces before the
// name, no closing semicolon.
struct TableCase {
    const char* label;
    const char* createSql;
    const char* fillSql;
};

// Whatever the shape, the fill must leave Level at 5 and cash at 250, because the one test body
// expects those numbers from all of them. ValueText stores them as '5' and '250', and getInt must
// still give 5 and 250. An INSERT names its columns where a plain VALUES list would not fit their
// number or order.
const TableCase kSettingsTables[] = {
    {"ValueInt", "CREATE TABLE settings(key TEXT PRIMARY KEY, value INT)",
     "INSERT INTO settings VALUES('Level', 5), ('cash', 250)"},
    {"NoDeclaredTypes", "CREATE TABLE settings(key PRIMARY KEY, value)",
     "INSERT INTO settings VALUES('Level', 5), ('cash', 250)"},
    {"ValueText", "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
     "INSERT INTO settings VALUES('Level', '5'), ('cash', '250')"},
    {"AnExtraColumn", "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT)",
     "INSERT INTO settings VALUES('Level', 5, 'kept'), ('cash', 250, 'kept')"},
    {"AnExtraColumnWithADefault",
     "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT NOT NULL DEFAULT 'kept')",
     "INSERT INTO settings(key, value) VALUES('Level', 5), ('cash', 250)"},
    {"WithoutRowid", "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID",
     "INSERT INTO settings VALUES('Level', 5), ('cash', 250)"},
    {"AUniqueKeyAndARowId", "CREATE TABLE settings(id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, value INTEGER)",
     "INSERT INTO settings(key, value) VALUES('Level', 5), ('cash', 250)"},
    {"ColumnsInAnotherOrder", "CREATE TABLE settings(value INTEGER NOT NULL, key TEXT PRIMARY KEY)",
     "INSERT INTO settings(key, value) VALUES('Level', 5), ('cash', 250)"},
};

// Each fill leaves a single event with id 1, so the two reported by the test must become 2 and 3.
// SQLite picks a missing id by itself only when the column is an alias of the rowid. That is not
// so in a WITHOUT ROWID table, nor for a key declared INT instead of INTEGER, so there the id has
// to come from the writer.
const TableCase kEventTables[] = {
    {"AnExtraColumn",
     "CREATE TABLE events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, params TEXT NOT NULL, created_at TEXT NOT NULL, "
     "device TEXT)",
     "INSERT INTO events VALUES(1, 'level_start', '{\"level\":1}', '2024-05-01T12:34:56.789Z', 'phone')"},
    {"WithoutRowid",
     "CREATE TABLE events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, params TEXT NOT NULL, created_at TEXT NOT NULL) "
     "WITHOUT ROWID",
     "INSERT INTO events VALUES(1, 'level_start', '{\"level\":1}', '2024-05-01T12:34:56.789Z')"},
    {"IdNotTheRowId", "CREATE TABLE events(id INT PRIMARY KEY, name TEXT, params TEXT, created_at TEXT)",
     "INSERT INTO events VALUES(1, 'level_start', '{\"level\":1}', '2024-05-01T12:34:56.789Z')"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TableCase; without it a failure would print the struct as raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.label; }

// Must run before the store opens the folder, as CREATE TABLE fails once a table of that name
// exists.
void makeTable(const fs::path& file, const TableCase& c) {
    auto db = rawOpen(file);
    rawExec(db.get(), c.createSql);
    rawExec(db.get(), c.fillSql);
}

// Gives an empty vector when the table is missing, so comparing with a one-element vector checks
// both that the table exists and that its text is unchanged.
std::vector<std::string> tableSql(const fs::path& file, const std::string& table) {
    return rawColumn(file, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'");
}

// Two empty fixtures, because INSTANTIATE_TEST_SUITE_P binds a list of cases to a fixture name,
// and the settings and events shapes must not mix.
class CosmeticSettingsTable : public ::testing::TestWithParam<TableCase> {};
class CosmeticEventsTable : public ::testing::TestWithParam<TableCase> {};

}  // namespace

TEST_P(CosmeticSettingsTable, IsReadPlayedAndWrittenAsItIs) {
    TempDir dir;
    const fs::path file = dir / "settings.db";
    makeTable(file, GetParam());

    engine::LogCapture log;
    {
        auto settings = engine::Settings::open(dir.path());
        EXPECT_FALSE(settings->inMemory());
        EXPECT_EQ(settings->getInt("Level"), 5);
        EXPECT_EQ(settings->getInt("cash"), 250);
        // The three changes take different paths through the table: Level overwrites a row,
        // Levels_Played adds one and cash removes one.
        settings->setInt("Level", 6);
        settings->setInt("Levels_Played", 9);
        settings->deleteKey("cash");
    }
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(dir.entriesStartingWith("settings.db.damaged-").empty());
    // Rebuilding the table in the store's own shape would keep the values but change this text.
    EXPECT_EQ(tableSql(file, "settings"), std::vector<std::string>{GetParam().createSql}) << "the table stays as it was made";

    auto reopened = engine::Settings::open(dir.path());
    EXPECT_EQ(reopened->getInt("Level"), 6);
    EXPECT_EQ(reopened->getInt("Levels_Played"), 9);
    EXPECT_FALSE(reopened->hasKey("cash"));
    // Overwriting Level must update its row in place. With AnExtraColumn, a delete followed by an
    // insert would leave note NULL; with the default, the new row would get 'kept' again, so only
    // the first shape can tell the two apart.
    if (std::string(GetParam().createSql).find("note") != std::string::npos) {
        EXPECT_EQ(rawColumn(file, "SELECT note FROM settings WHERE key = 'Level'"), std::vector<std::string>{"kept"});
    }
}

// The label becomes the end of the test's name, as in
// Tables/CosmeticSettingsTable.IsReadPlayedAndWrittenAsItIs/ValueInt, so labels must be unique
// within a list and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Tables, CosmeticSettingsTable, ::testing::ValuesIn(kSettingsTables),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_P(CosmeticEventsTable, KeepsItsEventsAndTakesNewOnesInOrder) {
    TempDir dir;
    const fs::path file = dir / "analytics.db";
    makeTable(file, GetParam());

    engine::LogCapture log;
    {
        auto outbox = engine::AnalyticsOutbox::open(dir.path());
        EXPECT_FALSE(outbox->inMemory());
        outbox->report("level_finish", {{"level", 1}, {"result", "win"}});
        outbox->report("level_start", {{"level", 2}});
    }
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(dir.entriesStartingWith("analytics.db.damaged-").empty());
    EXPECT_EQ(tableSql(file, "events"), std::vector<std::string>{GetParam().createSql});

    auto events = engine::AnalyticsOutbox::open(dir.path())->events();
    // ASSERT rather than EXPECT, since the lines below index up to events[2].
    ASSERT_EQ(events.size(), 3u);
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].id, static_cast<int64_t>(i + 1));
    // Parsed values are compared, so spacing in the stored text does not matter. The extra
    // parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(events[0].params, (nlohmann::json{{"level", 1}}));
    EXPECT_EQ(events[0].createdAt, "2024-05-01T12:34:56.789Z");
    EXPECT_EQ(events[1].name, "level_finish");
    EXPECT_EQ(events[2].params, (nlohmann::json{{"level", 2}}));
}

INSTANTIATE_TEST_SUITE_P(Tables, CosmeticEventsTable, ::testing::ValuesIn(kEventTables),
                         [](const auto& info) { return std::string(info.param.label); });
