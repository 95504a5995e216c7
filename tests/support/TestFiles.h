#pragma once
// Writing the small files a test needs (content, settings) into its own temporary folder.
#include <cstdio>
#include <filesystem>
#include <string>

namespace tt_test {

/// Writes `bytes` to `path`, creating its folders; false when the file cannot be written.
inline bool writeTextFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace tt_test
