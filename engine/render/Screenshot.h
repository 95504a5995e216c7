#pragma once
// Writing frames as PNG files (stb_image_write).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Writes RGBA rows (top row first) to `path`. The path must name a .png file in a folder that
/// exists; anything else is refused with `error` set and nothing is written.
bool writePng(const std::filesystem::path& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string& error);

}  // namespace engine
