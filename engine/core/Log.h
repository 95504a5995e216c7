#pragma once
// The debug log: one spdlog logger, to the terminal and to log.txt in the save folder.
// Game diagnostics ("PrepareForFinish", "Send level start 1", ...) are info lines.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

namespace engine {

/// The game's logger (created on first use, terminal only until openLogFile is called).
spdlog::logger& logger();
/// Adds the file sink: `dir`/log.txt (appended). Returns false, with a terminal line, if it cannot.
bool openLogFile(const std::filesystem::path& dir);
/// Quiets the terminal sink (headless tests and benchmarks); the file and captures still get every line.
void setTerminalLogLevel(spdlog::level::level_enum level);

template <class... Args>
void logInfo(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    logger().info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void logWarn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    logger().warn(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void logError(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    logger().error(fmt, std::forward<Args>(args)...);
}

/// Collects every log line's text while it lives (for tests that check exact log lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines() const;
    bool contains(const std::string& line) const;
    size_t count(const std::string& line) const;

    struct Sink;
private:
    std::shared_ptr<Sink> sink_;
};

}  // namespace engine
