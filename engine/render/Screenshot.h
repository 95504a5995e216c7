#pragma once
// Writing frames as PNG files (stb_image_write).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Whether `path` can take a screenshot: a .png file name in a folder that exists, not a folder
/// itself. False with `error` set otherwise (a program checks this before a run, not after it).
bool checkPngPath(const std::filesystem::path& path, std::string& error);

/// Writes RGBA rows (top row first) to `path`. A path that fails checkPngPath is refused and nothing
/// is written; a write that fails (a full disk, a read-only folder) is reported, never taken as done.
bool writePng(const std::filesystem::path& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string& error);

}  // namespace engine
