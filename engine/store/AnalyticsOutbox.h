#pragma once
// The local analytics client: every reported event is kept in analytics.db in the save folder until
// something sends it on (`exportJsonLines` gives them as JSON lines). Table
// events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, params TEXT NOT NULL, created_at TEXT NOT NULL):
// params is the text of a JSON object whose keys are strings and values integers or strings, stored
// exactly as given; created_at is the wall-clock time of the report, ISO-8601 UTC with milliseconds.
//
// Each report is committed (and fsynced, see StoreDatabase.h) before the call returns when the file
// takes it. When it does not (another program's lock, a read-only file or folder, a full disk), the
// event waits in memory, with one log line, and goes to the file with the next report that is written,
// or with the last try when the outbox closes. A damaged file is moved aside and reporting goes on
// with a fresh one; with no writable folder the events are kept in memory for this run.
//
// `exportFolder` reads a save folder's outbox for a tool without changing anything there.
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
    /// A last try, waiting for a lock, to write the events not written yet; one log line if it fails.
    ~AnalyticsOutbox() override;

    /// Stores the event, committed before this returns. Params that are not a JSON object of integer
    /// and string values (or text that is not UTF-8) are refused with a log line and nothing is stored.
    void report(std::string_view name, const nlohmann::json& params);

    /// Every event, in the order reported: those in the file, then those waiting to be written (with
    /// the ids they are meant to get).
    std::vector<Event> events() const;
    /// One JSON object per line, in id order:
    /// {"id":1,"name":"level_start","params":{"level":1},"created_at":"2024-05-01T12:34:56.789Z"}
    std::string exportJsonLines() const;

    struct Export {
        enum class Status {
            Exported,    // `lines` holds every event (empty when none was reported)
            NoOutbox,    // the folder has no analytics.db: nothing was reported there
            Unreadable,  // the file is damaged or cannot be read; `problem` says why
        };
        Status status = Status::Exported;
        std::string lines;
        std::string problem;
        std::filesystem::path file;
    };
    /// The events of `saveDir`/analytics.db as JSON lines, read from a private copy: nothing in the
    /// folder is created, changed, moved or locked for long (see StoreSnapshot.h).
    static Export exportFolder(const std::filesystem::path& saveDir);

    /// True when events are not being saved (no usable file this run).
    bool inMemory() const { return db_.inMemory(); }
    /// Events reported this run that are not in the file yet.
    size_t unsavedCount() const { return pending_.size(); }
    /// analytics.db in the save folder (empty for an in-memory outbox).
    const std::filesystem::path& file() const { return db_.file(); }

private:
    struct Pending {
        std::string name;
        std::string paramsText;
        std::string createdAt;
    };
    void flush(std::string_view during);

    mutable StoreDatabase db_;
    std::vector<Pending> pending_;
};

/// The running engine's outbox. When none is installed, installs an in-memory one with a log line;
/// with no engine at all, a process-wide in-memory one.
AnalyticsOutbox& analytics();

}  // namespace engine
