/*
 * Sends reports into the outbox and reads them back by three routes: the outbox's own events, its
 * exported JSON lines, and plain SQL on the database file. One list of sample reports feeds the
 * storing, exporting and killed-process tests, so an entry added there is checked in all three.
 * The remaining tests cover params that must be refused, and the engine-wide accessor with and
 * without an outbox already installed. Reopening the same folder is how the tests tell what is on
 * disk from what an outbox object merely remembers.
 */
#include <cstdint>
#include <limits>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/AnalyticsOutbox.h"
#include "store/StoreTestSupport.h"

using namespace store_test;
using engine::AnalyticsOutbox;
using nlohmann::json;

namespace {

// Holds what a caller passes to report(). The id and the time are added by the outbox, so tests
// check those separately.
struct Report {
    std::string name;
    json params;
};

// The game's own events, then values at the edges of what the outbox accepts, then text that would
// break a statement built by splicing strings.
std::vector<Report> sampleReports() {
    // json::object() is spelled out because empty braces would build a null, not an object. The
    // uint64 maximum, 18446744073709551615, does not fit a signed 64-bit integer, so it survives
    // only if it is kept unsigned all the way through. The quotes and semicolons in the last entry
    // must arrive as data, in the event name as well as in keys and values.
    return {
        {"level_start", {{"level", 1}}},
        {"level_finish", {{"level", 4}, {"result", "win"}}},
        {"no_params", json::object()},
        {"edges",
         {{"int64 min", std::numeric_limits<int64_t>::min()},
          {"uint64 max", std::numeric_limits<uint64_t>::max()},
          {"zero", 0},
          {"empty", ""}}},
        {"it's'); DROP TABLE events; --",
         {{"k\"ey'); DELETE FROM events; --", "'); DELETE FROM events; --"},
          {"ünïcode", "日本語 \n\t\"quoted\" \\ back"}}},
    };
}

// Used with regex_match, so the whole text must fit: a time ending in 12:34:56.789Z passes, one
// ending in 12:34:56.7Z does not. It checks the shape, not whether the month or hour is in range.
const std::regex kIsoUtc(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");

}  // namespace

TEST(AnalyticsOutbox, StoresEventsWithTheirExactParamsInOrder) {
    TempDir dir;
    const auto reports = sampleReports();
    // Declared outside the block so that the events outlive the outbox, which is closed before the
    // file is read directly.
    std::vector<AnalyticsOutbox::Event> stored;
    {
        auto outbox = AnalyticsOutbox::open(dir.path());
        EXPECT_FALSE(outbox->inMemory());
        for (const Report& r : reports) outbox->report(r.name, r.params);
        stored = outbox->events();
    }
    ASSERT_EQ(stored.size(), reports.size());
    for (size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(reports[i].name);
        EXPECT_EQ(stored[i].name, reports[i].name);
        EXPECT_EQ(stored[i].params, reports[i].params);
        EXPECT_TRUE(std::regex_match(stored[i].createdAt, kIsoUtc)) << stored[i].createdAt;
        // Ids must strictly grow, since the queries below rely on ORDER BY id to give the order of
        // reporting.
        if (i > 0) {
            EXPECT_GT(stored[i].id, stored[i - 1].id);
        }
    }
    // The file holds the params as JSON text, byte for byte, and the table is what the outbox defines.
    const fs::path file = dir / "analytics.db";
    auto texts = rawColumn(file, "SELECT params FROM events ORDER BY id");
    ASSERT_EQ(texts.size(), reports.size());
    // Compares text, where comparing parsed values would forgive different spacing or key order.
    for (size_t i = 0; i < reports.size(); ++i) EXPECT_EQ(texts[i], reports[i].params.dump());
    // SQLite keeps the text of the CREATE TABLE statement, so even a changed space or a reordered
    // column in the outbox's definition fails here.
    EXPECT_EQ(rawColumn(file, "SELECT sql FROM sqlite_master WHERE name = 'events'"),
              std::vector<std::string>{"CREATE TABLE events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, params TEXT "
                                       "NOT NULL, created_at TEXT NOT NULL)"});

    // Whole events are compared, so reopening must keep ids and times as well as names and params.
    EXPECT_EQ(AnalyticsOutbox::open(dir.path())->events(), stored) << "the same events after reopening";
}

TEST(AnalyticsOutbox, ExportedLinesParseBackToTheStoredEvents) {
    TempDir dir;
    auto outbox = AnalyticsOutbox::open(dir.path());
    for (const Report& r : sampleReports()) outbox->report(r.name, r.params);
    const auto stored = outbox->events();

    std::istringstream lines(outbox->exportJsonLines());
    std::string line;
    size_t n = 0;
    // One of the sample values contains a newline. JSON writes it as an escape, so each event
    // still takes exactly one line.
    while (std::getline(lines, line)) {
        // Stops before stored[n] would be read past its end if the export has too many lines; the
        // count after the loop catches too few.
        ASSERT_LT(n, stored.size());
        SCOPED_TRACE(line);
        // Field order has to be checked on the raw line, because the parsed object sorts its keys
        // and loses the order they were written in.
        EXPECT_EQ(line.rfind("{\"id\":", 0), 0u) << "fields in the outbox's order: id, name, params, created_at";
        json j = json::parse(line);
        EXPECT_EQ(j.size(), 4u);
        EXPECT_EQ(j.at("id").get<int64_t>(), stored[n].id);
        EXPECT_EQ(j.at("name").get<std::string>(), stored[n].name);
        EXPECT_EQ(j.at("params"), stored[n].params);
        EXPECT_EQ(j.at("created_at").get<std::string>(), stored[n].createdAt);
        EXPECT_LT(line.find("\"name\""), line.find("\"params\""));
        EXPECT_LT(line.find("\"params\""), line.rfind("\"created_at\""));
        ++n;
    }
    EXPECT_EQ(n, stored.size());
    EXPECT_EQ(AnalyticsOutbox().exportJsonLines(), "") << "an empty outbox exports nothing";
}

TEST(AnalyticsOutbox, RefusesParamsOutsideItsFormat) {
    // Each entry breaks one rule: the params must be an object, its values integers or strings,
    // and its strings valid UTF-8. The bytes ff and fe never occur in UTF-8, and the JSON
    // library's dump() throws on them by default, so report() must deal with that itself.
    const std::vector<std::pair<std::string, json>> refused = {
        {"array", json::array({1, 2})},
        {"top-level string", "level"},
        {"nested object", {{"level", {{"n", 1}}}}},
        {"float", {{"speed", 1.5}}},
        {"bool", {{"win", true}}},
        {"null", {{"level", nullptr}}},
        {"not UTF-8", {{"name", std::string("\xff\xfe")}}},
    };
    TempDir dir;
    auto outbox = AnalyticsOutbox::open(dir.path());
    for (const auto& [label, params] : refused) {
        SCOPED_TRACE(label);
        // A fresh capture for each case, so the single expected line belongs to this refusal. The
        // log is where a refusal shows, as report() is called without any result to check.
        engine::LogCapture log;
        outbox->report("level_start", params);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("not stored"), std::string::npos) << log.lines()[0];
    }
    EXPECT_TRUE(outbox->events().empty());
    outbox->report("level_start", {{"level", 1}});  // the outbox still takes good events
    EXPECT_EQ(outbox->events().size(), 1u);
}

TEST(AnalyticsOutbox, AReportSurvivesTheProcessBeingKilledRightAfterIt) {
    TempDir dir;
    const auto reports = sampleReports();
    bool killedAfterReports = runThenKill([&] {
        auto outbox = AnalyticsOutbox::open(dir.path());
        for (const Report& r : reports) outbox->report(r.name, r.params);
    });
    ASSERT_TRUE(killedAfterReports);

    // A new outbox on the same folder can know these events only from disk, as the one that took
    // the reports was local to the callable.
    auto events = AnalyticsOutbox::open(dir.path())->events();
    ASSERT_EQ(events.size(), reports.size());
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(events[i].name, reports[i].name);
        EXPECT_EQ(events[i].params, reports[i].params);
    }
}

TEST(AnalyticsOutbox, TheEngineAccessorInstallsAnInMemoryOutboxOnce) {
    engine::Engine e;
    // Installed before the first accessor call so that it catches that call's message. The one
    // line expected at the end covers two accessor calls and a report, so the message must not
    // repeat.
    engine::LogCapture log;
    AnalyticsOutbox& first = engine::analytics();
    first.report("level_start", {{"level", 1}});
    // Compares addresses, since a second outbox would start without the event reported to the
    // first.
    EXPECT_EQ(&engine::analytics(), &first);
    EXPECT_EQ(e.subsystem<AnalyticsOutbox>(), &first);
    EXPECT_TRUE(first.inMemory());
    EXPECT_EQ(first.events().size(), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(AnalyticsOutbox, TheEngineAccessorReturnsTheInstalledOutbox) {
    // Declared before the engine and so destroyed after it: the installed outbox is gone before
    // its folder object is.
    TempDir dir;
    engine::Engine e;
    AnalyticsOutbox& installed = e.addSubsystem<AnalyticsOutbox>(dir.path());
    engine::LogCapture log;
    EXPECT_EQ(&engine::analytics(), &installed);
    engine::analytics().report("level_finish", {{"level", 1}, {"result", "win"}});
    EXPECT_TRUE(log.lines().empty());
    // Read through a second outbox while the installed one is still open, so the event must
    // already be committed to the file.
    EXPECT_EQ(AnalyticsOutbox::open(dir.path())->events().size(), 1u);
}
