// A store file that another program keeps locked beyond the busy timeout is never moved aside: the
// other program's commits land in the real file, and the game's own changes follow them there once
// the lock is gone (or, if it never goes, the run's last try says what was not saved).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/AnalyticsOutbox.h"
#include "engine/store/Settings.h"
#include "store/StoreTestSupport.h"

using namespace store_test;
using engine::Settings;

namespace {

const engine::StoreOptions kShortWait{std::chrono::milliseconds(20)};

std::vector<std::string> settingsRows(const fs::path& file) {
    return rawColumn(file, "SELECT key || '=' || value FROM settings ORDER BY key");
}

size_t linesWith(const engine::LogCapture& log, const std::string& part) {
    size_t n = 0;
    for (const std::string& line : log.lines()) n += line.find(part) != std::string::npos;
    return n;
}

// Level 2 and cash 5 from an earlier run, in the game's own file (WAL journal).
void earlierRun(const fs::path& dir) {
    auto s = Settings::open(dir);
    s->setInt("Level", 2);
    s->setInt("cash", 5);
}

// The same values in a file another tool made, in its rollback-journal mode.
void madeByAnotherTool(const fs::path& dir) {
    auto db = rawOpen(dir / "settings.db");
    rawExec(db.get(), "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    rawExec(db.get(), "INSERT INTO settings VALUES('Level', 2), ('cash', 5)");
}

struct WriterCase {
    const char* label;
    void (*prepare)(const fs::path& dir);
};

const WriterCase kWriterCases[] = {
    {"TheGamesOwnFile", earlierRun},
    {"AFileInRollbackJournalMode", madeByAnotherTool},
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.label; }

class LockedByAWriter : public ::testing::TestWithParam<WriterCase> {};

}  // namespace

TEST_P(LockedByAWriter, TheOtherProgramsCommitAndTheGamesChangesBothLandInTheRealFile) {
    TempDir dir;
    GetParam().prepare(dir.path());
    const fs::path file = dir / "settings.db";

    // Another program takes the write lock and keeps it far past the game's busy timeout.
    auto other = rawOpen(file);
    rawExec(other.get(), "BEGIN IMMEDIATE");
    rawExec(other.get(), "INSERT INTO settings VALUES('other', 1)");

    engine::LogCapture log;
    auto settings = Settings::open(dir.path(), kShortWait);
    EXPECT_EQ(settings->getInt("Level"), 2) << "a writer's lock does not stop reading";
    EXPECT_EQ(settings->getInt("cash"), 5);
    settings->setInt("Level", 3);
    settings->setInt("cash", 9);
    EXPECT_EQ(settings->getInt("Level"), 3) << "play goes on with the values in memory";
    EXPECT_FALSE(settings->inMemory());
    ASSERT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_NE(log.lines()[0].find("locked by another program for more than 20 ms"), std::string::npos)
        << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];

    rawExec(other.get(), "COMMIT");  // the other program's commit, after the game gave up waiting
    other.reset();
    settings->setInt("Levels_Played", 4);  // the next write takes every change not yet written
    EXPECT_EQ(linesWith(log, "can be written again"), 1u);
    settings.reset();

    EXPECT_TRUE(dir.entriesStartingWith("settings.db.damaged-").empty()) << "a busy file is never moved aside";
    EXPECT_EQ(settingsRows(file), (std::vector<std::string>{"Level=3", "Levels_Played=4", "cash=9", "other=1"}));
    EXPECT_EQ(rawColumn(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(log.lines().size(), 2u) << ::testing::PrintToString(log.lines());
}

TEST_P(LockedByAWriter, ALockThatOutlastsTheRunLeavesTheFileToTheOtherProgramAndSaysWhatWasNotSaved) {
    TempDir dir;
    GetParam().prepare(dir.path());
    const fs::path file = dir / "settings.db";
    auto other = rawOpen(file);
    rawExec(other.get(), "BEGIN IMMEDIATE");
    rawExec(other.get(), "INSERT INTO settings VALUES('other', 1)");

    engine::LogCapture log;
    {
        auto settings = Settings::open(dir.path(), kShortWait);
        settings->setInt("Level", 3);
    }  // the last try at close waits the busy timeout once more, then gives up
    ASSERT_EQ(log.lines().size(), 2u) << ::testing::PrintToString(log.lines());
    EXPECT_NE(log.lines()[1].find("1 setting(s) changed this run are not saved in " + file.string() + ": Level"),
              std::string::npos)
        << log.lines()[1];

    rawExec(other.get(), "COMMIT");
    other.reset();
    EXPECT_TRUE(dir.entriesStartingWith("settings.db.damaged-").empty());
    EXPECT_EQ(settingsRows(file), (std::vector<std::string>{"Level=2", "cash=5", "other=1"}));
}

INSTANTIATE_TEST_SUITE_P(Files, LockedByAWriter, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(LockedStore, AFileNobodyCanReadAtOpeningIsReadOnceFreeAndTheSaveKeepsWhatTheRunDidNotKnow) {
    TempDir dir;
    madeByAnotherTool(dir.path());
    const fs::path file = dir / "settings.db";
    // An exclusive lock stops readers too (rollback journal).
    auto other = rawOpen(file);
    rawExec(other.get(), "BEGIN EXCLUSIVE");
    rawExec(other.get(), "UPDATE settings SET value = 40 WHERE key = 'cash'");

    engine::LogCapture log;
    auto settings = Settings::open(dir.path(), kShortWait);
    ASSERT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_NE(log.lines()[0].find("locked by another program for more than 20 ms while opening it"),
              std::string::npos)
        << log.lines()[0];
    EXPECT_FALSE(settings->inMemory());
    EXPECT_EQ(settings->getInt("Level"), 0) << "not known yet: the game starts as a first run would";
    settings->setInt("Level", 1);  // what a run that does not know the save would write
    EXPECT_EQ(settings->getInt("Level"), 1);

    rawExec(other.get(), "COMMIT");
    other.reset();
    EXPECT_EQ(settings->getInt("cash"), 40) << "read as soon as it is free, with the other program's commit";
    EXPECT_EQ(settings->getInt("Level"), 2) << "the save wins over what the run assumed without it";
    settings->setInt("Level", 3);  // not written over the saved level this run
    settings->setInt("Levels_Played", 7);  // unknown to the save: written
    EXPECT_EQ(settings->getInt("Level"), 3);
    settings.reset();

    EXPECT_EQ(linesWith(log, "free again and read: its saved values of Level replace"), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(dir.entriesStartingWith("settings.db.damaged-").empty());
    EXPECT_EQ(settingsRows(file), (std::vector<std::string>{"Level=2", "Levels_Played=7", "cash=40"}));
}

TEST(LockedStore, AnalyticsEventsWaitForTheLockAndKeepTheirOrder) {
    TempDir dir;
    engine::AnalyticsOutbox::open(dir.path())->report("level_start", {{"level", 1}});
    const fs::path file = dir / "analytics.db";
    auto other = rawOpen(file);
    rawExec(other.get(), "BEGIN IMMEDIATE");

    engine::LogCapture log;
    auto outbox = engine::AnalyticsOutbox::open(dir.path(), kShortWait);
    outbox->report("level_finish", {{"level", 1}, {"result", "win"}});
    outbox->report("level_start", {{"level", 2}});
    ASSERT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_NE(log.lines()[0].find("locked by another program"), std::string::npos) << log.lines()[0];
    auto waiting = outbox->events();
    ASSERT_EQ(waiting.size(), 3u);
    EXPECT_EQ(waiting[2].id, 3);

    rawExec(other.get(), "ROLLBACK");
    other.reset();
    outbox->report("level_finish", {{"level", 2}, {"result", "win"}});
    outbox.reset();

    EXPECT_TRUE(dir.entriesStartingWith("analytics.db.damaged-").empty());
    EXPECT_EQ(rawColumn(file, "SELECT id || ' ' || name || ' ' || params FROM events ORDER BY id"),
              (std::vector<std::string>{"1 level_start {\"level\":1}", "2 level_finish {\"level\":1,\"result\":\"win\"}",
                                        "3 level_start {\"level\":2}", "4 level_finish {\"level\":2,\"result\":\"win\"}"}));
}
