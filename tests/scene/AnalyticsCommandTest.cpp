// `towertaxi --analytics` prints the save folder's outbox and changes nothing there: a damaged outbox
// is told on standard error with a failing exit code and left where it is, a missing one is no error
// and creates no folder or file.
#include <map>

#include <gtest/gtest.h>

#include "engine/store/AnalyticsOutbox.h"
#include "store/StoreTestSupport.h"
#include "tests/scene/HeadlessGame.h"
#include "tests/scene/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using scenetest::runProgram;
using scenetest::SaveFolder;

// Runs the program on save folders in three states: events left by a killed process, a file that
// is no database, and no folder at all. Each test checks the exit code and both output streams,
// then that the disk is as it was. For that, contents() maps file names to their bytes, and gives
// an empty map for a missing folder. The run folders lie outside the folder under test, so nothing
// written there can upset the check.
std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    if (!fs::exists(dir, ec)) return out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream f(e.path(), std::ios::binary);
        out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(f), {});
    }
    return out;
}

}  // namespace

TEST(AnalyticsCommand, PrintsTheEventsOfAKilledGameAsJsonLinesAndTouchesNothing) {
    SaveFolder save("analytics-command-events");
    // The temporary outbox is destroyed at the end of this statement, so the first event's outbox
    // is closed before the next process opens its own.
    engine::AnalyticsOutbox::open(save.path())->report("level_start", {{"level", 1}});
    // release() gives up ownership, so no destructor closes the outbox before the kill.
    ASSERT_TRUE(store_test::runThenKill([&] {
        // Killed with the outbox open: its last report is in the -wal only.
        engine::AnalyticsOutbox::open(save.path()).release()->report("level_finish", {{"level", 1}, {"result", "win"}});
    }));
    const auto before = contents(save.path());
    // Guards the setup: without a -wal file the run would not show that events still in the log
    // are printed. SQLite normally folds the log into the database and deletes it on the last
    // close, which the comparison below would notice.
    ASSERT_EQ(before.count("analytics.db-wal"), 1u);
    auto r = runProgram({"--analytics", "--save-dir", save.path().string()}, save.path().parent_path() / "run-events");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"name\":\"level_start\",\"params\":{\"level\":1}"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"name\":\"level_finish\""), std::string::npos) << r.out;
    // One newline for each event, so nothing else is printed among them.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2);
    EXPECT_TRUE(contents(save.path()) == before);
}

TEST(AnalyticsCommand, ADamagedOutboxIsToldAndLeftWhereItIs) {
    SaveFolder save("analytics-command-damaged");
    {
        std::ofstream f(save.path() / "analytics.db", std::ios::binary);
        // 3000 bytes of x lack the header SQLite looks for, hence the "not a database" text
        // expected below.
        f << std::string(3000, 'x');
    }
    const auto before = contents(save.path());
    auto r = runProgram({"--analytics", "--save-dir", save.path().string()}, save.path().parent_path() / "run-damaged");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot export the analytics outbox " + (save.path() / "analytics.db").string()),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("not a database"), std::string::npos) << r.err;
    // The whole failure must fit on one line of standard error.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(contents(save.path()) == before) << "not renamed aside, no fresh file";
}

TEST(AnalyticsCommand, AMissingSaveFolderIsNoErrorAndIsNotCreated) {
    SaveFolder root("analytics-command-missing");
    // Only the parent exists; this path is named but not created, so any folder found there
    // afterwards was made by the run.
    const fs::path save = root.path() / "never-played";
    auto r = runProgram({"--analytics", "--save-dir", save.string()}, root.path() / "run");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("nothing to export"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(save));
}
