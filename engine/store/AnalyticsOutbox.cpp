#include "engine/store/AnalyticsOutbox.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/UtcClock.h"

namespace engine {
namespace {

StoreSchema eventsSchema() {
    return {"events",
            "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, params TEXT NOT NULL, "
            "created_at TEXT NOT NULL)",
            {{"id", "INTEGER", false, true},
             {"name", "TEXT", true, false},
             {"params", "TEXT", true, false},
             {"created_at", "TEXT", true, false}}};
}

// Why `params` cannot be stored, or nothing when it can.
std::optional<std::string> paramsProblem(const nlohmann::json& params) {
    if (!params.is_object()) return std::string("params must be a JSON object, not ") + params.type_name();
    for (const auto& [key, value] : params.items())
        if (!value.is_number_integer() && !value.is_string())
            return "param \"" + key + "\" is " + value.type_name() + ", not an integer or a string";
    return std::nullopt;
}

// JSON text of `value`, or nothing when it holds text that is not UTF-8.
std::optional<std::string> jsonText(const nlohmann::json& value) {
    try {
        return value.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<AnalyticsOutbox> AnalyticsOutbox::open(const std::filesystem::path& saveDir, StoreOptions options) {
    return std::make_unique<AnalyticsOutbox>(saveDir, options);
}

AnalyticsOutbox::AnalyticsOutbox(const std::filesystem::path& saveDir, StoreOptions options)
    : db_(saveDir, "analytics.db", "analytics events", eventsSchema(), options) {}

AnalyticsOutbox::AnalyticsOutbox() : db_("analytics events", eventsSchema()) {}

void AnalyticsOutbox::report(std::string_view name, const nlohmann::json& params) {
    std::string eventName(name);
    if (auto problem = paramsProblem(params)) {
        logWarn("analytics event {} not stored: {}", eventName, *problem);
        return;
    }
    std::optional<std::string> paramsText = jsonText(params);
    if (!paramsText || !jsonText(nlohmann::json(eventName))) {
        logWarn("analytics event not stored: its name or params are not UTF-8 text");
        return;
    }
    const std::string createdAt = isoUtc(std::chrono::system_clock::now());
    auto insert = [&] {
        sqlite::Statement s(db_.handle(), "INSERT INTO events(name, params, created_at) VALUES(?1, ?2, ?3)");
        s.bind(1, eventName).bind(2, *paramsText).bind(3, createdAt);
        int rc = s.step();
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    int rc = insert();
    while (rc != SQLITE_OK && db_.recover(rc, "storing analytics event " + eventName)) rc = insert();
}

std::vector<AnalyticsOutbox::Event> AnalyticsOutbox::events() const {
    std::vector<Event> out;
    sqlite::Statement s(db_.handle(), "SELECT id, name, params, created_at FROM events ORDER BY id");
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        Event e{s.columnInt64(0), s.columnText(1), nlohmann::json::parse(s.columnText(2), nullptr, false),
                s.columnText(3)};
        if (e.params.is_discarded()) {
            logWarn("analytics event {} in {} has params that are not JSON; left out", e.id, db_.file().string());
            continue;
        }
        out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE)
        logError("reading analytics events from {} failed: {}", db_.file().string(), sqlite::describe(db_.handle(), rc));
    return out;
}

std::string AnalyticsOutbox::exportJsonLines() const {
    std::string out;
    for (const Event& e : events()) {
        // Built by hand to keep the field order of the outbox format (nlohmann sorts object keys).
        out += "{\"id\":" + std::to_string(e.id) + ",\"name\":" + jsonText(nlohmann::json(e.name)).value_or("\"\"") +
               ",\"params\":" + jsonText(e.params).value_or("{}") +
               ",\"created_at\":" + jsonText(nlohmann::json(e.createdAt)).value_or("\"\"") + "}\n";
    }
    return out;
}

AnalyticsOutbox& analytics() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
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
