#pragma once
// The local analytics client: every reported event is kept in analytics.db in the save folder until
// something sends it on (`exportJsonLines` gives them as JSON lines). Table
// events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, params TEXT NOT NULL, created_at TEXT NOT NULL):
// params is the text of a JSON object whose keys are strings and values integers or strings, stored
// exactly as given; created_at is the wall-clock time of the report, ISO-8601 UTC with milliseconds.
//
// Each report is committed (and fsynced, see StoreDatabase.h) before the call returns. A damaged file
// is moved aside and reporting goes on with a fresh one; with no writable folder the events are kept
// in memory for this run.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Subsystem.h"
#include "engine/store/StoreDatabase.h"

namespace engine {

class AnalyticsOutbox : public Subsystem {
public:
    struct Event {
        int64_t id = 0;             // increasing in the order of reports
        std::string name;           // "level_start"
        nlohmann::json params;      // {"level": 1}
        std::string createdAt;      // "2024-05-01T12:34:56.789Z"
        bool operator==(const Event&) const = default;
    };

    /// Opens or creates `saveDir`/analytics.db (creating the folder). Never fails: see above.
    static std::unique_ptr<AnalyticsOutbox> open(const std::filesystem::path& saveDir, StoreOptions options = {});
    /// The same, for `engine.addSubsystem<AnalyticsOutbox>(saveDir)`.
    explicit AnalyticsOutbox(const std::filesystem::path& saveDir, StoreOptions options = {});
    /// An outbox in memory only, for this run (no save folder).
    AnalyticsOutbox();

    /// Stores the event, committed before this returns. Params that are not a JSON object of integer
    /// and string values (or text that is not UTF-8) are refused with a log line and nothing is stored.
    void report(std::string_view name, const nlohmann::json& params);

    /// Every stored event, in the order reported.
    std::vector<Event> events() const;
    /// One JSON object per line, in id order:
    /// {"id":1,"name":"level_start","params":{"level":1},"created_at":"2024-05-01T12:34:56.789Z"}
    std::string exportJsonLines() const;

    /// True when events are not being saved (no usable file this run).
    bool inMemory() const { return db_.inMemory(); }
    /// analytics.db in the save folder (empty for an in-memory outbox).
    const std::filesystem::path& file() const { return db_.file(); }

private:
    StoreDatabase db_;
};

/// The running engine's outbox. When none is installed, installs an in-memory one with a log line;
/// with no engine at all, a process-wide in-memory one.
AnalyticsOutbox& analytics();

}  // namespace engine
