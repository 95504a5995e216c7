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
    std::filesystem::path contentDir;    // filled with defaultContentDir() when not given
    std::string scene;                   // empty: the build list's first scene
    bool summary = false;
    std::optional<std::filesystem::path> screenshot;
    bool analytics = false;
};

/// Parses the command line. Returns the exit code to stop with (help, bad option), or nothing to go on.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

/// The per-user save folder SDL gives the game (engine::userDataFolder): on Linux
/// $XDG_DATA_HOME/towertaxi, else ~/.local/share/towertaxi; ./save when there is none.
std::filesystem::path defaultSaveDir();
/// The content folder found from where the program is (never from where it was built): an installed
/// program's ../share/towertaxi/content, else the nearest content/ beside the program or above it
/// (a build tree inside the source tree), else ./content.
std::filesystem::path defaultContentDir();

}  // namespace app
