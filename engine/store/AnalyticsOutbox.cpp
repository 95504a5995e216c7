/*
 * Keeps named analytics events in an SQLite table and gives them back as JSON lines. A reported
 * event is checked, turned into text and put in pending_, and flush then tries to write the whole
 * queue, clearing it only when the store answers Done. Events that could not be written wait there
 * for the next report or the destructor. Reading joins the stored rows with those still waiting,
 * while exportFolder works from a snapshot of a save folder and sees stored rows only.
 */
#include "engine/store/AnalyticsOutbox.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/StoreSnapshot.h"
#include "engine/store/UtcClock.h"

namespace engine {
namespace {

// The column order is what readEvents relies on for its indices 0 to 3, and the ordering by id
// lets events() take the last row's id as the highest.
constexpr const char* kSelectAll = "SELECT id, name, params, created_at FROM events ORDER BY id";
// The id is given rather than left to SQLite, so that a table whose id is not the row id (WITHOUT
// ROWID, `id INT PRIMARY KEY`) numbers its events the same way.
constexpr const char* kInsert =
    "INSERT INTO events(id, name, params, created_at) VALUES((SELECT coalesce(max(id), 0) + 1 FROM events), ?1, ?2, ?3)";

StoreSchema eventsSchema() {
    return {"events",
            "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, params TEXT NOT NULL, "
            "created_at TEXT NOT NULL)",
            {kSelectAll, kInsert},
            {"id", "name", "params", "created_at"}};
}

// Appends the events stored in `db` to `out`. A row whose params are not JSON is left out with a log
// line naming `file`. Returns SQLITE_OK or the failure.
int readEvents(sqlite3* db, const std::filesystem::path& file, std::vector<AnalyticsOutbox::Event>& out) {
    sqlite::Statement s(db, kSelectAll);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        // With exceptions turned off, parse returns a discarded value for bad text, so one bad row
        // is skipped and the rest are still read. A skipped row leaves a gap, as ids are not
        // renumbered.
        AnalyticsOutbox::Event e{s.columnInt64(0), s.columnText(1), nlohmann::json::parse(s.columnText(2), nullptr, false),
                                 s.columnText(3)};
        if (e.params.is_discarded()) {
            logWarn("analytics event {} in {} has params that are not JSON; left out", e.id, file.string());
            continue;
        }
        out.push_back(std::move(e));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Why `params` cannot be stored, or nothing when it can.
std::optional<std::string> paramsProblem(const nlohmann::json& params) {
    if (!params.is_object()) return std::string("params must be a JSON object, not ") + params.type_name();
    // Values must be flat: {"level":3} passes, as does an empty object, while 3.5, true, null or a
    // nested object is refused with the key named.
    for (const auto& [key, value] : params.items())
        if (!value.is_number_integer() && !value.is_string())
            return "param \"" + key + "\" is " + value.type_name() + ", not an integer or a string";
    return std::nullopt;
}

// JSON text of `value`, or nothing when it holds text that is not UTF-8.
std::optional<std::string> jsonText(const nlohmann::json& value) {
    // dump() throws on text that is not UTF-8; catching it here lets callers treat that as an
    // ordinary missing result.
    try {
        return value.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// Each event becomes one line ending in a newline. Line breaks inside names or params are escaped
// by dump(), so they cannot split an event, and an empty list gives an empty string.
std::string formatLines(const std::vector<AnalyticsOutbox::Event>& events) {
    std::string out;
    for (const AnalyticsOutbox::Event& e : events) {
        // Built by hand to keep the field order of the outbox format (nlohmann sorts object keys).
        out += "{\"id\":" + std::to_string(e.id) + ",\"name\":" + jsonText(nlohmann::json(e.name)).value_or("\"\"") +
               ",\"params\":" + jsonText(e.params).value_or("{}") +
               ",\"created_at\":" + jsonText(nlohmann::json(e.createdAt)).value_or("\"\"") + "}\n";
    }
    return out;
}

}  // namespace

std::unique_ptr<AnalyticsOutbox> AnalyticsOutbox::open(const std::filesystem::path& saveDir, StoreOptions options) {
    return std::make_unique<AnalyticsOutbox>(saveDir, options);
}

AnalyticsOutbox::AnalyticsOutbox(const std::filesystem::path& saveDir, StoreOptions options)
    : db_(saveDir, "analytics.db", "analytics events", eventsSchema(), options) {}

AnalyticsOutbox::AnalyticsOutbox() : db_("analytics events", eventsSchema()) {}

AnalyticsOutbox::~AnalyticsOutbox() {
    if (pending_.empty() || db_.readOnlyForRun()) return;
    // Has to come before the flush, whose write is the access it applies to.
    db_.waitOnNextAccess();
    flush("storing the analytics events at the end of the run");
    if (!pending_.empty())
        logWarn("{} analytics event(s) reported this run are not saved in {}", pending_.size(), file().string());
}

void AnalyticsOutbox::report(std::string_view name, const nlohmann::json& params) {
    std::string eventName(name);
    if (auto problem = paramsProblem(params)) {
        logWarn("analytics event {} not stored: {}", eventName, *problem);
        return;
    }
    std::optional<std::string> paramsText = jsonText(params);
    // The name's JSON text is thrown away: it is made only to check the encoding, and the plain
    // name is what gets stored.
    if (!paramsText || !jsonText(nlohmann::json(eventName))) {
        logWarn("analytics event not stored: its name or params are not UTF-8 text");
        return;
    }
    // The time is taken now, not at the write, so an event that has to wait keeps the moment it
    // was reported.
    pending_.push_back({eventName, *paramsText, isoUtc(std::chrono::system_clock::now())});
    flush("storing analytics event " + eventName);
}

void AnalyticsOutbox::flush(std::string_view during) {
    auto insertPending = [this](sqlite3* db) {
        // The queue is only read here, so another attempt can insert all of it again. Each insert
        // sees the one before: with a highest id of 7, three waiting events become 8, 9 and 10.
        for (const Pending& p : pending_) {
            sqlite::Statement s(db, kInsert);
            s.bind(1, p.name).bind(2, p.paramsText).bind(3, p.createdAt);
            int rc = s.step();
            if (rc != SQLITE_DONE) return rc;
        }
        return SQLITE_OK;
    };
    // A damaged file is replaced by a fresh one (or memory), which takes the waiting events.
    StoreDatabase::Result r = StoreDatabase::Result::Replaced;
    // r starts as Replaced just to enter the loop. Only another Replaced repeats the write, three
    // attempts at most.
    for (int attempt = 0; r == StoreDatabase::Result::Replaced && attempt < 3; ++attempt) r = db_.write(during, insertPending);
    if (r == StoreDatabase::Result::Done) pending_.clear();
}

std::vector<AnalyticsOutbox::Event> AnalyticsOutbox::events() const {
    std::vector<Event> out;
    int failure = SQLITE_OK;
    db_.read("reading the analytics events", [&](sqlite3* db) {
        // Cleared inside the callback so that a repeated read cannot list rows twice.
        out.clear();
        return failure = readEvents(db, db_.file(), out);
    });
    // A read that failed midway may have left some rows in out.
    if (failure != SQLITE_OK) out.clear();  // told by the store; only the waiting events are known
    // Waiting events get provisional ids by the rule kInsert uses: after stored ids 1, 2 and 5
    // they are 6, 7 and so on, and with nothing stored they start at 1.
    int64_t next = out.empty() ? 1 : out.back().id + 1;
    for (const Pending& p : pending_)
        out.push_back({next++, p.name, nlohmann::json::parse(p.paramsText, nullptr, false), p.createdAt});
    return out;
}

std::string AnalyticsOutbox::exportJsonLines() const { return formatLines(events()); }

AnalyticsOutbox::Export AnalyticsOutbox::exportFolder(const std::filesystem::path& saveDir) {
    Export result;
    result.file = saveDir / "analytics.db";
    StoreSnapshot snapshot(result.file, eventsSchema());
    switch (snapshot.status()) {
        case StoreSnapshot::Status::Missing:
            result.status = Export::Status::NoOutbox;
            return result;
        case StoreSnapshot::Status::Unreadable:
            result.status = Export::Status::Unreadable;
            result.problem = snapshot.problem();
            return result;
        case StoreSnapshot::Status::Open:
            break;
    }
    std::vector<Event> events;
    // A database without the events table is not a failure: the export just has no lines.
    if (snapshot.hasTable()) {
        if (int rc = readEvents(snapshot.handle(), result.file, events); rc != SQLITE_OK) {
            result.status = Export::Status::Unreadable;
            result.problem = "reading the events: " + sqlite::describe(snapshot.handle(), rc);
            return result;
        }
    }
    result.lines = formatLines(events);
    return result;
}

AnalyticsOutbox& analytics() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
        // Made on the first call without an engine and kept for the rest of the process, so the
        // warning appears once. Its events are not handed to an engine that starts later.
        static std::unique_ptr<AnalyticsOutbox> detached = [] {
            logWarn("no engine is running: keeping analytics events in memory");
            return std::make_unique<AnalyticsOutbox>();
        }();
        return *detached;
    }
    if (AnalyticsOutbox* outbox = engine->subsystem<AnalyticsOutbox>()) return *outbox;
    logInfo("no analytics outbox installed: keeping analytics events in memory for this run");
    return engine->addSubsystem<AnalyticsOutbox>();
}

}  // namespace engine
