#pragma once
// What the player or developer asked for on the command line.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool autopilot = false;
    int frames = 0;                      // 0: until the game ends (headless: or the play-time cap) or the window closes
    int levels = 0;                      // 0: one level (headless autopilot); N: until N levels are won
    uint64_t seed = 0;
    std::optional<float> frameTime;      // seconds each frame counts; headless runs default to 1/60
    std::optional<std::filesystem::path> input;   // a pointer script (app/PointerScript.h) for the finger
    std::filesystem::path saveDir;       // filled with the per-user default when not given
    std::filesystem::path contentDir;    // filled with defaultContentDir() when not given
    std::string scene;                   // empty: the build list's first scene
    bool summary = false;
    std::optional<std::filesystem::path> screenshot;
    bool analytics = false;
};

/// --levels takes at most this many levels in one run.
inline constexpr int kMaxLevels = 100000;

/// The fixed frame time of a headless run when --frame-time is not given (seconds).
inline constexpr float kDefaultHeadlessFrameTime = 1.0f / 60.0f;
/// --frame-time takes seconds in this range: a thousand frames a second down to one frame a second
/// (frames longer than the engine's maximumDeltaTime count as that much game time, as a hitch does).
inline constexpr float kMinFrameTime = 0.001f;
inline constexpr float kMaxFrameTime = 1.0f;

/// Parses the command line. Returns the exit code to stop with (help, a bad option or value: one line
/// on `err` naming the option and the value), or nothing to go on. Help goes to `out`.
std::optional<int> parseOptions(int argc, char** argv, Options& out, std::ostream& outStream, std::ostream& err);

/// The per-user save folder SDL gives the game (engine::userDataFolder): on Linux
/// $XDG_DATA_HOME/towertaxi, else ~/.local/share/towertaxi; ./save when there is none.
std::filesystem::path defaultSaveDir();
/// The content folder found from where the program is (never from where it was built): an installed
/// program's ../share/towertaxi/content, else the nearest content/ beside the program or above it
/// (a build tree inside the source tree), else ./content.
std::filesystem::path defaultContentDir();

}  // namespace app
