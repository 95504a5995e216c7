#pragma once
// Wall-clock time stamps for the stores (UTC): when an analytics event was reported, and the suffix
// of a damaged file that was moved aside. Nothing in the game's simulation reads these.
#include <chrono>
#include <string>

namespace engine {

/// ISO-8601 UTC with milliseconds: "2024-05-01T12:34:56.789Z".
std::string isoUtc(std::chrono::system_clock::time_point t);
/// Compact ISO-8601 UTC for file names: "20240501T123456Z".
std::string compactUtc(std::chrono::system_clock::time_point t);

}  // namespace engine
