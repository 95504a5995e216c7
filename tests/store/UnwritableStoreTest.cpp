// A save the game cannot write (a read-only file or folder, a full disk) is still read and played:
// nothing is moved aside, a write that fails is one log line, and play goes on with the values in
// memory. Each case runs in a child process that has no rights to the folder, or whose files cannot
// grow (RLIMIT_FSIZE: a write past it fails as on a full disk, and the 32 KiB -shm index is the first
// file that cannot be made).
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/AnalyticsOutbox.h"
#include "engine/store/Settings.h"
#include "store/StoreTestSupport.h"

using namespace store_test;

namespace {

const engine::StoreOptions kShortWait{std::chrono::milliseconds(20)};

// A save from an earlier run: Level 5 and cash 250, closed cleanly (no -wal or -shm left). With
// `killedAfterLevel6`, a later run then set Level 6 and was killed, leaving that commit in the -wal.
void earlierRuns(const fs::path& dir, bool killedAfterLevel6) {
    {
        auto s = engine::Settings::open(dir);
        s->setInt("Level", 5);
        s->setInt("cash", 250);
    }
    if (!killedAfterLevel6) return;
    ASSERT_TRUE(runThenKill([&] {
        // Still open when the process is killed: the commit stays in the -wal.
        engine::Settings* s = engine::Settings::open(dir).release();
        s->setInt("Level", 6);
    }));
    ASSERT_GT(fs::file_size(dir / "settings.db-wal"), 0u);
}

struct Report {
    std::map<std::string, std::string> values;
    std::vector<std::string> log;
};

Report parse(const std::string& text) {
    Report r;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("log:", 0) == 0) {
            r.log.push_back(line.substr(4));
        } else if (auto eq = line.find('='); eq != std::string::npos) {
            r.values[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return r;
}

// What the child reports: the values it read, the values after two writes, the log lines during play
// and every line up to the store's close.
std::string playOnce(const fs::path& dir) {
    engine::LogCapture log;
    std::ostringstream out;
    {
        auto s = engine::Settings::open(dir, kShortWait);
        out << "Level=" << s->getInt("Level") << "\ncash=" << s->getInt("cash") << "\n";
        out << "inMemory=" << s->inMemory() << "\n";
        s->setInt("Level", 7);
        s->setInt("cash", 300);
        out << "LevelAfter=" << s->getInt("Level") << "\ncashAfter=" << s->getInt("cash") << "\n";
        out << "playLines=" << log.lines().size() << "\n";
    }
    for (const std::string& line : log.lines()) out << "log:" << line << "\n";
    return out.str();
}

struct Case {
    const char* label;
    bool killedAfterLevel6;     // the save's last commit is in the -wal
    fs::perms folderMode;
    fs::perms fileMode;         // of settings.db and its -wal/-shm
    Limits limits;
    const char* inPlayLine;     // what the one line during play says
    bool lineAtClose;           // a last line at close tells what was not saved
};

constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr auto kOpenFolder = fs::perms::all;
constexpr auto kReadOnlyFolder = kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
constexpr auto kOwnerWrites = kReadOnly | fs::perms::owner_write;

const Case kCases[] = {
    {"ReadOnlyFile", false, kOpenFolder, kReadOnly, {true, 0}, "is read-only", false},
    {"ReadOnlyFileWithTheLastCommitInItsWal", true, kOpenFolder, kReadOnly, {true, 0}, "is read-only", false},
    {"ReadOnlyFolder", false, kReadOnlyFolder, kOwnerWrites, {true, 0}, "cannot be used in place", false},
    {"ReadOnlyFolderWithTheLastCommitInItsWal", true, kReadOnlyFolder, kOwnerWrites, {true, 0}, "is read-only",
     false},
    {"DiskTooFullForTheShmFile", false, kOpenFolder, kOwnerWrites, {false, 1024}, "cannot write", true},
    {"DiskTooFullWithTheLastCommitInItsWal", true, kOpenFolder, kOwnerWrites, {false, 1024}, "cannot write", true},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class UnwritableSave : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(UnwritableSave, IsReadAndPlayedAndAFailedWriteIsOneLine) {
    const Case& c = GetParam();
    TempDir dir;
    earlierRuns(dir.path(), c.killedAfterLevel6);
    const fs::path file = dir / "settings.db";
    const int saved = c.killedAfterLevel6 ? 6 : 5;
    const std::string savedBytes = readFile(file);

    Report r;
    std::map<std::string, std::string> before, after;
    {
        std::vector<std::unique_ptr<ModeChange>> modes;
        for (const auto& [name, bytes] : folderContents(dir.path()))
            modes.push_back(std::make_unique<ModeChange>(dir / name, c.fileMode));
        modes.push_back(std::make_unique<ModeChange>(dir.path(), c.folderMode));
        before = folderContents(dir.path());
        r = parse(runLimited(c.limits, [&] { return playOnce(dir.path()); }));
        after = folderContents(dir.path());
    }  // the modes are back as they were

    EXPECT_EQ(r.values["Level"], std::to_string(saved)) << "the saved progress is read";
    EXPECT_EQ(r.values["cash"], "250");
    EXPECT_EQ(r.values["inMemory"], "0") << "the save is not swapped for an empty in-memory store";
    EXPECT_EQ(r.values["LevelAfter"], "7") << "play goes on with the values in memory";
    EXPECT_EQ(r.values["cashAfter"], "300");
    ASSERT_EQ(r.values["playLines"], "1") << ::testing::PrintToString(r.log);
    ASSERT_FALSE(r.log.empty());
    EXPECT_NE(r.log[0].find(file.string()), std::string::npos) << r.log[0];
    EXPECT_NE(r.log[0].find(c.inPlayLine), std::string::npos) << r.log[0];
    ASSERT_EQ(r.log.size(), c.lineAtClose ? 2u : 1u) << ::testing::PrintToString(r.log);
    if (c.lineAtClose) {
        EXPECT_NE(r.log[1].find("not saved in " + file.string() + ": Level, cash"), std::string::npos) << r.log[1];
    }

    EXPECT_TRUE(dir.entriesStartingWith("settings.db.damaged-").empty()) << "nothing is moved aside";
    EXPECT_TRUE(readFile(file) == savedBytes) << "the file is as it was";
    if (c.folderMode == kReadOnlyFolder) {
        EXPECT_TRUE(before == after) << "nothing in a folder the player cannot write changes";
    }
    auto reopened = engine::Settings::open(dir.path());
    EXPECT_EQ(reopened->getInt("Level"), saved) << "the save is still there for a later run";
    EXPECT_EQ(reopened->getInt("cash"), 250);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableSave, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(UnwritableOutbox, EventsWaitInMemoryWhenTheDiskIsFull) {
    TempDir dir;
    engine::AnalyticsOutbox::open(dir.path())->report("level_start", {{"level", 1}});
    const std::string savedBytes = readFile(dir / "analytics.db");

    Report r = parse(runLimited({false, 1024}, [&] {
        engine::LogCapture log;
        std::ostringstream out;
        {
            auto outbox = engine::AnalyticsOutbox::open(dir.path(), kShortWait);
            outbox->report("level_finish", {{"level", 1}, {"result", "win"}});
            outbox->report("level_start", {{"level", 2}});
            auto events = outbox->events();
            out << "events=" << events.size() << "\n";
            out << "lastId=" << (events.empty() ? 0 : events.back().id) << "\n";
            out << "playLines=" << log.lines().size() << "\n";
        }
        for (const std::string& line : log.lines()) out << "log:" << line << "\n";
        return out.str();
    }));
    EXPECT_EQ(r.values["events"], "3") << "the stored event and the two waiting ones";
    EXPECT_EQ(r.values["lastId"], "3");
    ASSERT_EQ(r.values["playLines"], "1") << ::testing::PrintToString(r.log);
    ASSERT_EQ(r.log.size(), 2u) << ::testing::PrintToString(r.log);
    EXPECT_NE(r.log[0].find("cannot write analytics events file"), std::string::npos) << r.log[0];
    EXPECT_NE(r.log[1].find("2 analytics event(s) reported this run are not saved"), std::string::npos) << r.log[1];
    EXPECT_TRUE(dir.entriesStartingWith("analytics.db.damaged-").empty());
    EXPECT_TRUE(readFile(dir / "analytics.db") == savedBytes);
    EXPECT_EQ(engine::AnalyticsOutbox::open(dir.path())->events().size(), 1u);
}
