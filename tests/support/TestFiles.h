#pragma once
// Writing the small files a test needs (content, settings) into its own temporary folder, and reading
// files back.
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

/// The whole file at `path`, or "" when it cannot be read.
inline std::string readTextFile(const std::filesystem::path& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

}  // namespace tt_test
