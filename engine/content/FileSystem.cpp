#include "engine/content/FileSystem.h"

#include <SDL_rwops.h>

#include <filesystem>

namespace engine {

bool readWholeFile(const std::string& path, std::string& contents, std::string& error, size_t maxBytes) {
    contents.clear();
    // Only regular files are read: opening a FIFO waits for a writer for ever, and a device or a folder
    // is no content file. A path that is not on disk at all is left to SDL (Android's packaged assets).
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = "is not a regular file";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = "cannot be opened";  // SDL_GetError() only repeats the path
        return false;
    }
    // The size is a hint only (some packaged streams do not know it); read until the end either way.
    Sint64 size = SDL_RWsize(rw);
    if (size > 0 && static_cast<uint64_t>(size) > maxBytes) {
        SDL_RWclose(rw);
        error = "is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    if (size > 0) contents.reserve(static_cast<size_t>(size));
    char buffer[16384];
    for (;;) {
        size_t n = SDL_RWread(rw, buffer, 1, sizeof buffer);
        if (n == 0) break;
        if (contents.size() + n > maxBytes) {
            SDL_RWclose(rw);
            contents.clear();
            error = "is larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        contents.append(buffer, n);
    }
    // A directory opens as a stream on Linux but reads nothing while claiming a size.
    if (contents.empty() && size > 0) {
        SDL_RWclose(rw);
        error = "cannot be read";
        return false;
    }
    SDL_RWclose(rw);
    return true;
}

bool PackagedFiles::read(const std::string& path, std::string& contents, std::string& error) {
    return readWholeFile(path, contents, error);
}

bool MemoryFiles::read(const std::string& path, std::string& contents, std::string& error) {
    auto it = files_.find(path);
    if (it == files_.end()) {
        error = "cannot be opened";
        return false;
    }
    contents = it->second;
    return true;
}

bool isSafeContentName(const std::string& name) {
    if (name.empty() || name.size() > 200) return false;
    size_t partStart = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            if (i == partStart) return false;  // empty part: leading, trailing or doubled '/'
            partStart = i + 1;
            continue;
        }
        char c = name[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

}  // namespace engine
