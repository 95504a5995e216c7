#include "app/Runs.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "app/Autopilot.h"
#include "app/PointerScript.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/GameManager.h"

namespace app {

namespace {
using Clock = std::chrono::steady_clock;

// Without --frames a headless run stops at the end of the level or after ten minutes of play.
constexpr double kHeadlessPlaySeconds = 60 * 10;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The finger: the pointer script, else the autopilot, else the window's pointer (headless: none).
// Returns the autopilot when it plays.
Autopilot* installInput(Session& session, const Options& options) {
    engine::Engine& e = *session.engine;
    if (session.pointerScript) {
        if (options.autopilot) engine::logInfo("--input {} replaces the autopilot", options.input->string());
        e.input().setSource(std::make_unique<ScriptedPointer>(*session.pointerScript));
        return nullptr;
    }
    if (options.autopilot) return &e.input().setSource(std::make_unique<Autopilot>(options.seed));
    if (session.render)
        e.input().setSource(session.render->window().createPointerInput());
    else
        e.input().setSource(std::make_unique<engine::ScriptedInput>());
    return nullptr;
}
}  // namespace

int headlessFrameCap(const Options& options) {
    if (options.frames > 0) return options.frames;
    const double frameTime = options.frameTime.value_or(kDefaultHeadlessFrameTime);
    const double frames = std::ceil(kHeadlessPlaySeconds * std::max(1, options.levels) / frameTime);
    return static_cast<int>(std::min(frames, double(std::numeric_limits<int>::max())));
}

RunStats runHeadless(Session& session, const Options& options) {
    engine::Engine& e = *session.engine;
    Autopilot* pilot = installInput(session, options);
    const int cap = headlessFrameCap(options);
    const float frameTime = options.frameTime.value_or(kDefaultHeadlessFrameTime);
    RunStats stats;
    auto start = Clock::now();
    for (int i = 0; i < cap && !e.quitRequested(); ++i) {
        e.runFrame(frameTime);
        ++stats.frames;
        if (options.levels > 0) {
            if (levelsWonThisRun() >= options.levels) break;
            continue;
        }
        // The autopilot's level is over once the van has stopped at the store.
        if (options.frames == 0 && pilot && pilot->levelFinished()) break;
    }
    stats.wallSeconds = secondsSince(start);
    return stats;
}

int levelsWonThisRun() {
    const GameManager* hub = GameManager::Instance();
    return hub ? hub->tally.levelsWon : 0;
}

RunStats runWindowed(Session& session, const Options& options) {
    engine::Engine& e = *session.engine;
    engine::Window& window = session.render->window();
    installInput(session, options);

    RunStats stats;
    auto start = Clock::now();
    auto last = Clock::now();
    while (window.pollEvents() && !e.quitRequested()) {
        auto frameStart = Clock::now();
        float dt = static_cast<float>(std::chrono::duration<double>(frameStart - last).count());
        last = frameStart;
        if (!window.hasFocus()) {
            // Paused while the player is elsewhere: the world does not move and nothing is drawn.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = Clock::now();
            continue;
        }
        // --frame-time: every frame counts that long, whatever the clock says (hiccups on purpose).
        e.runFrame(options.frameTime.value_or(dt));
        ++stats.frames;
        if (options.frames > 0 && static_cast<int>(stats.frames) >= options.frames) break;
        if (options.levels > 0 && levelsWonThisRun() >= options.levels) break;
        // Hold the target frame rate when the display does not (vsync off or not honoured).
        int fps = e.time().targetFrameRate();
        if (fps > 0) {
            auto due = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(due);
        }
    }
    stats.wallSeconds = secondsSince(start);
    return stats;
}

}  // namespace app
