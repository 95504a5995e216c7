/*
 * Drives the settings store against real SQLite files in a temporary folder, from a first run
 * through kills, locks and a replaced table to play without any file. The usual path is to write
 * through Settings, then look at the file with raw SQL or through a second opening, so that a
 * value held only in memory cannot pass for a saved one. Log capture starts just before the event
 * under test, which is why the line counts are exact. TempDir is declared before the store, so the
 * store is destroyed first and its folder outlives it.
 */
#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"
#include "store/StoreTestSupport.h"

using namespace store_test;
using engine::Settings;

TEST(Settings, FreshFolderReadsZeroAndCreatesTheTable) {
    TempDir dir;
    auto settings = Settings::open(dir / "save" / "nested");  // the folder is created
    EXPECT_FALSE(settings->inMemory());
    // Zero alone cannot tell a missing key from a stored 0; hasKey can. The count of 0 rows at the
    // end shows that asking for a key does not create it.
    EXPECT_EQ(settings->getInt("cash"), 0);
    EXPECT_FALSE(settings->hasKey("cash"));
    settings.reset();

    fs::path file = dir / "save" / "nested" / "settings.db";
    EXPECT_EQ(rawColumn(file, "SELECT sql FROM sqlite_master WHERE name = 'settings'"),
              std::vector<std::string>{"CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"});
    EXPECT_EQ(rawColumn(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(rawColumn(file, "SELECT count(*) FROM settings"), std::vector<std::string>{"0"});
}

TEST(Settings, ValuesAreInTheFileAndSurviveReopening) {
    struct Case {
        std::string key;
        int value;
    };
    // Keys must differ from one another, as the row count is compared with the size of this list.
    // INT_MIN and INT_MAX catch any narrowing on the way to SQLite's 64-bit integers and back.
    const std::vector<Case> cases = {
        {"cash", 250},
        {"Level", 3},
        {"Levels_Played", 0},                      // a stored 0 is a key that exists
        {"negative", -17},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"it's'); DROP TABLE settings; --", 9},    // keys are data, never SQL
        {"", 4},
    };
    TempDir dir;
    {
        auto settings = Settings::open(dir.path());
        settings->setInt("cash", 1);  // overwritten below
        for (const Case& c : cases) settings->setInt(c.key, c.value);
        settings->setInt("gone", 5);
        settings->deleteKey("gone");
        settings->deleteKey("never set");
        EXPECT_EQ(settings->getInt("gone"), 0);
        EXPECT_FALSE(settings->hasKey("gone"));
    }
    // The file itself holds the values (not only the reopened store's reading of it).
    EXPECT_EQ(rawColumn(dir / "settings.db", "SELECT value FROM settings WHERE key = 'cash'"),
              std::vector<std::string>{"250"});
    // Also shows that the second write of cash replaced its row, and that neither deleted key left
    // one behind.
    EXPECT_EQ(rawColumn(dir / "settings.db", "SELECT count(*) FROM settings"),
              std::vector<std::string>{std::to_string(cases.size())});

    auto reopened = Settings::open(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(reopened->hasKey(c.key));
        EXPECT_EQ(reopened->getInt(c.key), c.value);
    }
    EXPECT_FALSE(reopened->hasKey("gone"));
    EXPECT_EQ(reopened->getInt("gone"), 0);
}

TEST(Settings, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
    TempDir dir;
    // The temporary store is destroyed at the end of this statement, so Level is in the file
    // before the killed run starts. That run's deletion must then reach the file too, or Level
    // would come back as 3.
    Settings::open(dir.path())->setInt("Level", 3);  // from an earlier run

    bool killedAfterWrites = runThenKill([&] {
        auto settings = Settings::open(dir.path());
        settings->setInt("cash", 1);
        settings->setInt("cash", 250);
        settings->setInt("Levels_Played", 7);
        settings->deleteKey("Level");
    });
    // Stops here on failure, because the values below say something about a kill only if it took
    // place.
    ASSERT_TRUE(killedAfterWrites);

    auto reopened = Settings::open(dir.path());
    EXPECT_FALSE(reopened->inMemory());
    EXPECT_EQ(reopened->getInt("cash"), 250);
    EXPECT_EQ(reopened->getInt("Levels_Played"), 7);
    EXPECT_FALSE(reopened->hasKey("Level"));
}

TEST(Settings, LockedDuringPlayKeepsTheFileAndWritesTheChangeOnceFree) {
    TempDir dir;
    // A wait of 20 ms lets the blocked write give up quickly instead of holding up the test.
    auto settings = Settings::open(dir.path(), {std::chrono::milliseconds(20)});
    settings->setInt("cash", 5);
    settings->setInt("Level", 2);

    auto other = rawOpen(dir / "settings.db");
    rawExec(other.get(), "BEGIN IMMEDIATE");  // another program holds the write lock and keeps it
    engine::LogCapture log;
    settings->setInt("Level", 3);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("locked"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(settings->getInt("Level"), 3);
    EXPECT_FALSE(settings->inMemory());
    // Nothing is written between this and the close, so Level=3 can reach the file only through
    // the try made at close.
    rawExec(other.get(), "ROLLBACK");
    other.reset();
    settings.reset();  // the last try at close finds the file free

    EXPECT_TRUE(dir.entriesStartingWith("settings.db.damaged-").empty()) << "a busy file is never moved aside";
    // SQLite compares text by bytes by default, so upper-case Level sorts before cash.
    EXPECT_EQ(rawColumn(dir / "settings.db", "SELECT key || '=' || value FROM settings ORDER BY key"),
              (std::vector<std::string>{"Level=3", "cash=5"}));
    ASSERT_EQ(log.lines().size(), 2u) << ::testing::PrintToString(log.lines());
    EXPECT_NE(log.lines()[1].find("can be written again"), std::string::npos) << log.lines()[1];
}

TEST(Settings, ATableChangedUnderThePlayMovesTheFileAsideAndKeepsEveryValue) {
    TempDir dir;
    auto settings = Settings::open(dir.path());
    settings->setInt("cash", 5);
    settings->setInt("Level", 2);
    {
        auto other = rawOpen(dir / "settings.db");  // another program replaces the table with its own
        // From here on cash=5 exists only in the store's memory, so finding it after reopening
        // proves that the whole set was rewritten, not just the Level being set.
        rawExec(other.get(), "DROP TABLE settings");
        rawExec(other.get(), "CREATE TABLE settings(note TEXT)");
    }
    engine::LogCapture log;
    settings->setInt("Level", 3);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("moved it to"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(settings->getInt("Level"), 3);
    settings.reset();

    // The file set aside is kept as the other program left it.
    auto aside = dir.entriesStartingWith("settings.db.damaged-");
    // Files ending in -wal or -shm may share the prefix, so the number of names is not fixed.
    // Sorting puts a name before any longer name that begins with it, which makes aside[0] the
    // main file.
    ASSERT_FALSE(aside.empty());
    std::sort(aside.begin(), aside.end());  // the main file's name is the shortest
    EXPECT_EQ(rawColumn(dir / aside[0], "SELECT name FROM pragma_table_info('settings')"),
              std::vector<std::string>{"note"});
    auto reopened = Settings::open(dir.path());
    EXPECT_EQ(reopened->getInt("cash"), 5);  // rewritten into the fresh file
    EXPECT_EQ(reopened->getInt("Level"), 3);
    // Still the one line from the move: the fresh file opens without complaint.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Settings, WithoutAWritableFolderValuesLiveInMemory) {
    TempDir dir;
    // A folder cannot be made beneath a regular file whatever the user's rights, so this fails
    // even for root, where a read-only folder might not.
    writeFile(dir / "a-file", "x");
    engine::LogCapture log;
    auto settings = Settings::open(dir / "a-file" / "save");  // cannot be a folder
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find((dir / "a-file" / "save" / "settings.db").string()), std::string::npos);
    EXPECT_NE(log.lines()[0].find("in memory"), std::string::npos);
    EXPECT_TRUE(settings->inMemory());

    settings->setInt("cash", 12);
    EXPECT_EQ(settings->getInt("cash"), 12);
    EXPECT_TRUE(settings->hasKey("cash"));
    // Later writes in memory do not repeat the notice.
    EXPECT_EQ(log.lines().size(), 1u);
}

// No Settings is added to the engine here, so the first call to the accessor has to create one and
// register it. The equal addresses and the 3 read back show that the second call found that same
// object, and the single log line that it was announced once.
TEST(Settings, TheEngineAccessorInstallsInMemorySettingsOnce) {
    engine::Engine e;
    engine::LogCapture log;
    Settings& first = engine::settings();
    first.setInt("cash", 3);
    Settings& second = engine::settings();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(e.subsystem<Settings>(), &first);
    EXPECT_TRUE(first.inMemory());
    EXPECT_EQ(second.getInt("cash"), 3);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Settings, TheEngineAccessorReturnsTheInstalledSettings) {
    TempDir dir;
    engine::Engine e;
    Settings& installed = e.addSubsystem<Settings>(dir.path());
    // Capture starts after the installation, so an empty log speaks for the accessor alone: it
    // found the installed store and made no substitute.
    engine::LogCapture log;
    EXPECT_EQ(&engine::settings(), &installed);
    engine::settings().setInt("cash", 40);
    EXPECT_TRUE(log.lines().empty());
    // Opens the file a second time while the engine's store is still open, so reading 40 means the
    // write was committed at once and did not wait for the close.
    EXPECT_EQ(Settings::open(dir.path())->getInt("cash"), 40);
}
