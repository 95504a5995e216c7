#include "app/Options.h"

#include <CLI/CLI.hpp>

#include "engine/content/Folders.h"

namespace app {

std::filesystem::path defaultSaveDir() {
    std::string folder = engine::userDataFolder("towertaxi");
    if (!folder.empty()) return std::filesystem::path(folder);
    return std::filesystem::current_path() / "save";
}

std::filesystem::path defaultContentDir() {
    auto hasContent = [](const std::filesystem::path& dir) {
        std::error_code ec;
        return std::filesystem::exists(dir / "build.json", ec);
    };
    std::error_code ec;
    std::filesystem::path program = engine::programFolder();
    if (!program.empty()) {
        program = std::filesystem::weakly_canonical(program, ec);
        // Installed: <prefix>/bin/towertaxi beside <prefix>/share/towertaxi/content.
        if (auto installed = program.parent_path() / "share" / "towertaxi" / "content"; hasContent(installed))
            return installed;
        // A folder the program was unpacked into, or a build tree inside the source tree: the nearest
        // content/ beside the program or above it.
        for (std::filesystem::path dir = program; !dir.empty(); dir = dir.parent_path()) {
            if (hasContent(dir / "content")) return dir / "content";
            if (dir == dir.parent_path()) break;
        }
    }
    return std::filesystem::current_path(ec) / "content";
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
    out.contentDir = contentDir.empty() ? defaultContentDir() : std::filesystem::path(contentDir);
    if (!screenshot.empty()) out.screenshot = screenshot;
    return std::nullopt;
}

}  // namespace app
