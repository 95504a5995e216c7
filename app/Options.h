#pragma once
// What the player or developer asked for on the command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool autopilot = false;
    int frames = 0;                      // 0: until the game ends or the window closes
    uint64_t seed = 0;
    std::filesystem::path saveDir;       // filled with the per-user default when not given
    std::filesystem::path contentDir;    // filled with the installed or source content/ when not given
    std::string scene;                   // empty: the build list's first scene
    bool summary = false;
    std::optional<std::filesystem::path> screenshot;
    bool analytics = false;
};

/// Parses the command line. Returns the exit code to stop with (help, bad option), or nothing to go on.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

/// The per-user save folder: $XDG_DATA_HOME/towertaxi, else ~/.local/share/towertaxi, else ./save.
std::filesystem::path defaultSaveDir();
/// The content folder next to the installed program, else the source tree's.
std::filesystem::path defaultContentDir(const char* argv0);

}  // namespace app
