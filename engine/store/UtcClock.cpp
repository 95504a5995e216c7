/*
 * Turns a clock time into UTC text in two layouts, both built from the calendar fields that
 * utcParts gets from gmtime_r. In those fields years count from 1900 and months from 0, hence the
 * additions.
 */
#include "engine/store/UtcClock.h"

#include <ctime>

#include <spdlog/fmt/fmt.h>

namespace engine {
namespace {
std::tm utcParts(std::chrono::system_clock::time_point t) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return parts;
}
}  // namespace

std::string isoUtc(std::chrono::system_clock::time_point t) {
    std::tm p = utcParts(t);
    auto sinceEpoch = t.time_since_epoch();
    // Flooring keeps the rest within 0 to 999: a quarter second before the epoch floors to -1 s
    // and leaves 750.
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch -
                                                                        std::chrono::floor<std::chrono::seconds>(sinceEpoch));
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", p.tm_year + 1900, p.tm_mon + 1, p.tm_mday,
                       p.tm_hour, p.tm_min, p.tm_sec, millis.count());
}

std::string compactUtc(std::chrono::system_clock::time_point t) {
    std::tm p = utcParts(t);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", p.tm_year + 1900, p.tm_mon + 1, p.tm_mday, p.tm_hour,
                       p.tm_min, p.tm_sec);
}

}  // namespace engine
