#include "app/Options.h"

#include <cstdlib>

#include <CLI/CLI.hpp>

namespace app {

std::filesystem::path defaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "towertaxi";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "towertaxi";
    return std::filesystem::current_path() / "save";
}

std::filesystem::path defaultContentDir(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
    if (!ec) {
        // An installed game keeps its content in ../share/towertaxi/content beside bin/.
        auto installed = exe.parent_path().parent_path() / "share" / "towertaxi" / "content";
        if (std::filesystem::exists(installed / "build.json")) return installed;
    }
    return TT_SOURCE_CONTENT_DIR;
}

std::optional<int> parseOptions(int argc, char** argv, Options& out) {
    CLI::App cli{"Tower Taxi: drive, pick up the people at the road side, bring them to the store."};
    std::string saveDir, contentDir, screenshot;
    cli.add_flag("--headless", out.headless, "No window and no GL: fixed 1/60 s frames, as fast as possible");
    cli.add_flag("--autopilot", out.autopilot, "A bot's finger plays through the pointer input");
    cli.add_option("--frames", out.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", out.seed, "Seed of the game's random numbers");
    cli.add_option("--save-dir", saveDir, "Folder of the settings, analytics outbox and log");
    cli.add_option("--content", contentDir, "The content folder");
    cli.add_option("--scene", out.scene, "Start in this scene instead of the build list's first");
    cli.add_flag("--summary", out.summary, "Print one JSON object with the run's figures at exit");
    cli.add_option("--screenshot", screenshot, "Write the last frame as PNG when the run ends");
    cli.add_flag("--analytics", out.analytics, "Print the analytics outbox as JSON lines and exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    out.saveDir = saveDir.empty() ? defaultSaveDir() : std::filesystem::path(saveDir);
    out.contentDir = contentDir.empty() ? defaultContentDir(argc > 0 ? argv[0] : nullptr) : std::filesystem::path(contentDir);
    if (!screenshot.empty()) out.screenshot = screenshot;
    return std::nullopt;
}

}  // namespace app
