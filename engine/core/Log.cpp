/*
 * Sends log lines through one shared spdlog logger, whose list of sinks decides where they end up:
 * terminal, file or memory. The first call of state() builds the logger with its terminal sink;
 * openLogFile and each LogCapture then add a sink to that list, and a capture removes its own when
 * destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;
    std::vector<std::string> snapshot() {
        // base_sink holds this same mutex while it calls sink_it_, so sink_it_ must not lock it
        // again.
        std::lock_guard<std::mutex> lock(mutex_);
        return lines;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is only a view that ends with the log call, hence the copy; it carries no
        // level or time prefix.
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

namespace {
struct LogState {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> terminal;
    std::shared_ptr<spdlog::logger> logger;
    bool fileOpen = false;
};
LogState& state() {
    static LogState s = [] {
        LogState st;
        st.terminal = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        st.terminal->set_pattern("[%l] %v");
        st.logger = std::make_shared<spdlog::logger>("towertaxi", st.terminal);
        // Lets every level through, so that setTerminalLogLevel filters the terminal alone.
        st.logger->set_level(spdlog::level::trace);
        st.logger->flush_on(spdlog::level::info);
        return st;
    }();
    return s;
}
}  // namespace

spdlog::logger& logger() { return *state().logger; }

bool openLogFile(const std::filesystem::path& dir) {
    LogState& s = state();
    // Once a file is open, a later call with another folder keeps the first file.
    if (s.fileOpen) return true;
    try {
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>((dir / "log.txt").string(), false);
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.logger->sinks().push_back(file);
        s.fileOpen = true;
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        s.logger->warn("cannot open the log file in {}: {}", dir.string(), e.what());
        return false;
    }
}

void setTerminalLogLevel(spdlog::level::level_enum level) { state().terminal->set_level(level); }

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) { logger().sinks().push_back(sink_); }

LogCapture::~LogCapture() {
    auto& sinks = logger().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<std::string> LogCapture::lines() const { return sink_->snapshot(); }

bool LogCapture::contains(const std::string& line) const { return count(line) > 0; }

size_t LogCapture::count(const std::string& line) const {
    auto l = lines();
    // Whole lines must match: "start 1" does not count "start 12".
    return static_cast<size_t>(std::count(l.begin(), l.end(), line));
}

}  // namespace engine
