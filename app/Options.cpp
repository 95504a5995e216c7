/*
 * Turns the command line into Options in three stages: CLI11 sorts the arguments into flags and
 * strings, checkValues converts and range-checks the strings, and folders left empty get their
 * defaults. Numbers stay text until the second stage, so a bad one is reported with the option's
 * name and exit code 2, while a malformed command line gets CLI11's message and code. The first
 * bad value ends the parsing, so Options may be half filled whenever an exit code is returned.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

#include <CLI/CLI.hpp>

#include "engine/content/Folders.h"
#include "engine/render/Screenshot.h"

namespace app {

namespace {

// A whole number in [low, high], written in decimal digits only (no sign, no blanks, no exponent).
template <class T> bool parseWhole(const std::string& text, T low, T high, T& value) {
    // from_chars would take a minus sign for a signed type, so the first character must be a
    // digit.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Three kinds of text fail here: numbers too large for T (99999999999 for a 32-bit int),
    // trailing characters ("12abc", where `end` stops at the a), and values outside the range.
    // `value` is written only on success.
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    value = v;
    return true;
}

// Unlike parseWhole this takes an exponent: "1e-2" is 0.01. from_chars also reads "nan" and "inf",
// and a NaN would slip through both range comparisons, so isfinite has to refuse it. Both bounds
// are themselves allowed.
bool parseSeconds(const std::string& text, float low, float high, float& value) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < low || v > high)
        return false;
    value = v;
    return true;
}

// The values given as text are checked here, so that a bad one gets one line of our own. An option
// given with an empty value ("--seed ''") is checked like any other value.
struct RawValues {
    // No value means the option was not given, an empty string that it was given empty. The two
    // folders below make no such difference: empty means the default.
    std::optional<std::string> frames, levels, seed, frameTime, screenshot, input;
    std::string saveDir, contentDir;
};

// Returns the message for the first bad value, or nothing when all are good. Values checked before
// the bad one are already in `out`.
std::optional<std::string> checkValues(const RawValues& raw, Options& out) {
    constexpr int kMaxFrames = std::numeric_limits<int>::max();
    if (raw.frames && !parseWhole(*raw.frames, 1, kMaxFrames, out.frames))
        return "--frames: '" + *raw.frames + "' is not a number of frames (a whole number from 1 to " +
               std::to_string(kMaxFrames) + ")";
    if (raw.levels && !parseWhole(*raw.levels, 1, kMaxLevels, out.levels))
        return "--levels: '" + *raw.levels + "' is not a number of levels (a whole number from 1 to " +
               std::to_string(kMaxLevels) + ")";
    if (raw.seed && !parseWhole(*raw.seed, uint64_t{0}, std::numeric_limits<uint64_t>::max(), out.seed))
        return "--seed: '" + *raw.seed + "' is not a seed (a whole number from 0 to " +
               std::to_string(std::numeric_limits<uint64_t>::max()) + ")";
    if (raw.frameTime) {
        // parseSeconds needs a plain float to write to, and the option must stay unset unless the
        // value is good.
        float seconds = 0;
        if (!parseSeconds(*raw.frameTime, kMinFrameTime, kMaxFrameTime, seconds))
            return "--frame-time: '" + *raw.frameTime + "' is not a frame time (seconds from 0.001 to 1)";
        out.frameTime = seconds;
    }
    if (raw.screenshot) {
        // CLI11 writes the headless flag straight into `out`, so this test holds only after the
        // command line has been parsed.
        if (out.headless) return "--screenshot: a headless run draws nothing (leave out --headless)";
        std::string why;
        if (!engine::checkPngPath(*raw.screenshot, why)) return "--screenshot: " + why;
        out.screenshot = *raw.screenshot;
    }
    if (raw.input) {
        if (raw.input->empty()) return "--input: no file named";
        out.input = *raw.input;
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path defaultSaveDir() {
    std::string folder = engine::userDataFolder("towertaxi");
    if (!folder.empty()) return std::filesystem::path(folder);
    return std::filesystem::current_path() / "save";
}

std::filesystem::path defaultContentDir() {
    auto hasContent = [](const std::filesystem::path& dir) {
        // build.json is what marks a content folder. With the error_code a folder that cannot be
        // looked into counts as having none, instead of throwing.
        std::error_code ec;
        return std::filesystem::exists(dir / "build.json", ec);
    };
    std::error_code ec;
    std::filesystem::path program = engine::programFolder();
    if (!program.empty()) {
        // Symbolic links are resolved, so a program started through a link is searched for from
        // its real folder.
        program = std::filesystem::weakly_canonical(program, ec);
        // Installed: <prefix>/bin/towertaxi beside <prefix>/share/towertaxi/content.
        if (auto installed = program.parent_path() / "share" / "towertaxi" / "content"; hasContent(installed))
            return installed;
        // A folder the program was unpacked into, or a build tree inside the source tree: the nearest
        // content/ beside the program or above it.
        for (std::filesystem::path dir = program; !dir.empty(); dir = dir.parent_path()) {
            // From /src/build/app the folders tried are /src/build/app/content,
            // /src/build/content, /src/content and /content, and the first with a build.json wins.
            if (hasContent(dir / "content")) return dir / "content";
            // The root is its own parent, so without this the loop would never end.
            if (dir == dir.parent_path()) break;
        }
    }
    // The last resort is returned without looking for build.json in it.
    return std::filesystem::current_path(ec) / "content";
}

std::optional<int> parseOptions(int argc, char** argv, Options& out, std::ostream& outStream, std::ostream& err) {
    CLI::App cli{"Tower Taxi: drive, pick up the people at the road side, bring them to the store."};
    RawValues raw;
    std::string frames, levels, seed, frameTime, screenshot, input;
    cli.add_flag("--headless", out.headless, "No window and no GL: fixed frames (--frame-time), as fast as possible");
    cli.add_flag("--autopilot", out.autopilot, "A bot's finger plays through the pointer input");
    auto* inputOption =
        cli.add_option("--input", input, "A pointer script for the finger: lines of FRAME down X, FRAME move X, FRAME up");
    auto* framesOption = cli.add_option("--frames", frames, "Stop after N frames (1 or more)");
    auto* levelsOption =
        cli.add_option("--levels", levels, "Play on until N levels are won (the next button pressed), restarts aside");
    auto* frameTimeOption =
        cli.add_option("--frame-time", frameTime, "Seconds each frame counts (0.001 to 1; headless default 1/60)");
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the game's random numbers (0 to 2^64-1)");
    cli.add_option("--save-dir", raw.saveDir, "Folder of the settings, analytics outbox and log");
    cli.add_option("--content", raw.contentDir, "The content folder");
    cli.add_option("--scene", out.scene, "Start in this scene instead of the build list's first");
    cli.add_flag("--summary", out.summary, "Print one JSON object with the run's figures at exit");
    auto* screenshotOption =
        cli.add_option("--screenshot", screenshot, "Write the last frame as PNG when the run ends");
    cli.add_flag("--analytics", out.analytics, "Print the analytics outbox as JSON lines and exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help too: exit() then prints the help to outStream and returns 0,
        // while real errors go to `err` with a nonzero code.
        return cli.exit(e, outStream, err);
    }
    // The count tells an option given as '' from one left out, since the string is empty in both
    // cases.
    auto given = [](const CLI::Option* option, const std::string& value) {
        return option->count() > 0 ? std::optional<std::string>(value) : std::nullopt;
    };
    raw.frames = given(framesOption, frames);
    raw.levels = given(levelsOption, levels);
    raw.seed = given(seedOption, seed);
    raw.frameTime = given(frameTimeOption, frameTime);
    raw.screenshot = given(screenshotOption, screenshot);
    raw.input = given(inputOption, input);
    if (auto bad = checkValues(raw, out)) {
        err << "towertaxi: " << *bad << std::endl;
        return 2;
    }
    // The defaults are looked up only once every value has passed, and only for a folder that was
    // not named.
    out.saveDir = raw.saveDir.empty() ? defaultSaveDir() : std::filesystem::path(raw.saveDir);
    out.contentDir = raw.contentDir.empty() ? defaultContentDir() : std::filesystem::path(raw.contentDir);
    return std::nullopt;
}

}  // namespace app
