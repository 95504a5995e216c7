// Exporting a save folder's analytics outbox for a tool: every event is read, a killed game's last
// reports included, and nothing in the folder is created, changed, moved aside or left behind.
#include <sstream>

#include <gtest/gtest.h>

#include "engine/store/AnalyticsOutbox.h"
#include "store/StoreTestSupport.h"

using namespace store_test;
using engine::AnalyticsOutbox;
using Status = AnalyticsOutbox::Export::Status;

namespace {

// A line that is not valid JSON makes json::parse throw, so a broken export fails the calling
// test. A newline at the end of the text adds no extra entry, so the size of the result is the
// number of events.
std::vector<nlohmann::json> parsedLines(const std::string& lines) {
    std::vector<nlohmann::json> out;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

// A game that reported two events and was killed with its outbox open: both are in the -wal only.
void killedGame(const fs::path& dir) {
    // The outbox is a temporary and closes at the end of this statement, before the callable below
    // opens the folder again. This event gets id 1, and the two from the killed game follow as 2
    // and 3.
    AnalyticsOutbox::open(dir)->report("level_start", {{"level", 1}});
    ASSERT_TRUE(runThenKill([&] {
        // release() gives up ownership, so no destructor closes the database. A clean close of the
        // last connection would normally let SQLite copy the -wal into the main file and remove
        // it, and the events would no longer sit in the log alone.
        AnalyticsOutbox* outbox = AnalyticsOutbox::open(dir).release();  // still open when killed
        outbox->report("level_finish", {{"level", 1}, {"result", "win"}});
        outbox->report("level_start", {{"level", 2}});
    }));
    // Checks the setup itself: with an empty log the tests would not show that the export reads
    // it. A failing ASSERT returns from this helper only, not from the test that called it.
    ASSERT_GT(fs::file_size(dir / "analytics.db-wal"), 0u);
}

}  // namespace

TEST(AnalyticsExport, ReadsEveryEventOfAKilledGameAndChangesNothingInTheFolder) {
    TempDir dir;
    killedGame(dir.path());
    // Taken after the kill and before the export, so that the export is the only thing between the
    // two snapshots.
    const auto before = folderContents(dir.path());

    AnalyticsOutbox::Export exported = AnalyticsOutbox::exportFolder(dir.path());
    ASSERT_EQ(exported.status, Status::Exported) << exported.problem;
    auto lines = parsedLines(exported.lines);
    ASSERT_EQ(lines.size(), 3u) << exported.lines;
    EXPECT_EQ(lines[0]["name"], "level_start");
    EXPECT_EQ(lines[1]["params"], (nlohmann::json{{"level", 1}, {"result", "win"}}));
    EXPECT_EQ(lines[2]["params"], (nlohmann::json{{"level", 2}}));
    EXPECT_EQ(lines[2]["id"], 3);
    // This comparison has to stay above the reopening below, because a game opening its outbox may
    // well change the files, which the export must not.
    EXPECT_TRUE(folderContents(dir.path()) == before) << "no file is created, changed or checkpointed";

    // The game itself still finds the events where it left them.
    EXPECT_EQ(AnalyticsOutbox::open(dir.path())->events().size(), 3u);
}

TEST(AnalyticsExport, AWriterHoldingTheLockDoesNotStopOrDelayIt) {
    TempDir dir;
    AnalyticsOutbox::open(dir.path())->report("level_start", {{"level", 1}});
    auto other = rawOpen(dir / "analytics.db");
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. The insert then stays pending, so the table holds one committed row and one that
    // other connections must not see.
    rawExec(other.get(), "BEGIN IMMEDIATE");
    rawExec(other.get(), "INSERT INTO events(name, params, created_at) VALUES('uncommitted', '{}', 'now')");
    const auto before = folderContents(dir.path());

    AnalyticsOutbox::Export exported = AnalyticsOutbox::exportFolder(dir.path());
    ASSERT_EQ(exported.status, Status::Exported) << exported.problem;
    EXPECT_EQ(parsedLines(exported.lines).size(), 1u) << "only committed events";
    EXPECT_TRUE(folderContents(dir.path()) == before);
    // Ends the transaction only after the folder was compared, so the lock is held during the
    // whole export and the rollback cannot affect the comparison.
    rawExec(other.get(), "ROLLBACK");
}

TEST(AnalyticsExport, AMissingDamagedOrEmptyOutboxIsToldAndLeftAsItIs) {
    struct Case {
        const char* label;
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // the folder as their argument.
        void (*make)(const fs::path& dir);  // fills the save folder `dir`, or makes nothing
        Status status;
        const char* problem;                // in the problem text (Unreadable)
    };
    const Case cases[] = {
        {"no save folder", [](const fs::path&) {}, Status::NoOutbox, ""},
        {"a save folder without an outbox", [](const fs::path& d) { fs::create_directories(d); }, Status::NoOutbox, ""},
        {"not a database",
         [](const fs::path& d) {
             fs::create_directories(d);
             // SQLite recognises its files by a fixed header, which a run of x does not have. The
             // file exists, so the expected answer is Unreadable and not NoOutbox.
             writeFile(d / "analytics.db", std::string(3000, 'x'));
         },
         Status::Unreadable, "not a database"},
        {"a table of another shape",
         [](const fs::path& d) {
             fs::create_directories(d);
             // The table has the right name but lacks the name, params and created_at columns, so
             // looking for a table called events is not enough to accept the file.
             rawExec(rawOpen(d / "analytics.db").get(), "CREATE TABLE events(id INTEGER PRIMARY KEY, payload BLOB)");
         },
         Status::Unreadable, "wrong schema"},
        {"an empty outbox", [](const fs::path& d) { AnalyticsOutbox::open(d); }, Status::Exported, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir root;
        // The save folder is a child of the temporary one, so the first case can leave it missing
        // altogether.
        const fs::path dir = root / "save";
        c.make(dir);
        const bool folderWasThere = fs::exists(dir);
        const auto before = folderContents(dir);

        AnalyticsOutbox::Export exported = AnalyticsOutbox::exportFolder(dir);
        EXPECT_EQ(exported.status, c.status);
        EXPECT_EQ(exported.lines, "");
        // The path is expected for every status, even where no such file exists.
        EXPECT_EQ(exported.file, dir / "analytics.db");
        EXPECT_NE(exported.problem.find(c.problem), std::string::npos) << exported.problem;
        EXPECT_EQ(fs::exists(dir), folderWasThere) << "no folder is created";
        EXPECT_TRUE(folderContents(dir) == before) << "nothing is created, changed or moved aside";
    }
}

TEST(AnalyticsExport, WorksInAFolderThePlayerCannotWrite) {
    TempDir dir;
    killedGame(dir.path());
    const auto before = folderContents(dir.path());
    std::string lines;
    {
        std::vector<std::unique_ptr<ModeChange>> modes;
        for (const auto& [name, bytes] : before)
            modes.push_back(std::make_unique<ModeChange>(dir / name, fs::perms::owner_read | fs::perms::group_read |
                                                                         fs::perms::others_read));
        // The folder keeps its execute bits, without which the files inside could not be opened by
        // path. Without the write bit no file can be added or removed there, so the export has to
        // manage without creating one.
        modes.push_back(std::make_unique<ModeChange>(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                                                     fs::perms::group_read | fs::perms::group_exec |
                                                                     fs::perms::others_read | fs::perms::others_exec));
        // The callable hands back a single string, so a failure travels the same way as the lines,
        // marked by its "failed: " prefix.
        lines = runLimited({true, 0}, [&] {
            AnalyticsOutbox::Export exported = AnalyticsOutbox::exportFolder(dir.path());
            return exported.status == Status::Exported ? exported.lines : "failed: " + exported.problem;
        });
    }
    // rfind with position 0 tests for a prefix. A failure text starts with "f" and stops the test
    // here with its message, before parsedLines would throw on it.
    ASSERT_EQ(lines.rfind("{", 0), 0u) << lines;
    EXPECT_EQ(parsedLines(lines).size(), 3u) << lines;
    EXPECT_TRUE(folderContents(dir.path()) == before);
}
