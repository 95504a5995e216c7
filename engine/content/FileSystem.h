#pragma once
// Reading whole content files. The content library reads through a FileSource: on desktop and on
// Android the same SDL_RWops code reads files from disk or from the packaged assets; tests and the
// fuzz target hand it files held in memory.
#include <map>
#include <string>

namespace engine {

class FileSource {
public:
    virtual ~FileSource() = default;
    /// Reads the whole file at `path` into `contents`; false, with a reason in `error`, when it cannot.
    virtual bool read(const std::string& path, std::string& contents, std::string& error) = 0;
};

/// Files on disk (or packaged assets on Android), read through SDL_RWFromFile.
class PackagedFiles : public FileSource {
public:
    bool read(const std::string& path, std::string& contents, std::string& error) override;
};

/// Files held in memory, keyed by the same paths the library asks for ("content/build.json").
class MemoryFiles : public FileSource {
public:
    void set(const std::string& path, std::string contents) { files_[path] = std::move(contents); }
    void remove(const std::string& path) { files_.erase(path); }
    bool read(const std::string& path, std::string& contents, std::string& error) override;

private:
    std::map<std::string, std::string> files_;
};

/// Reads a whole file through SDL_RWops. Only regular files are read (a FIFO, a device or a folder is
/// refused: "is not a regular file"); files larger than `maxBytes` are refused.
bool readWholeFile(const std::string& path, std::string& contents, std::string& error,
                   size_t maxBytes = 64u << 20);

/// A name that content may use for a scene, template or asset file: '/'-separated parts of letters,
/// digits, '_', '-' and spaces (no "..", no absolute paths), so that a name from a file can never
/// reach outside the content folder.
bool isSafeContentName(const std::string& name);

}  // namespace engine
