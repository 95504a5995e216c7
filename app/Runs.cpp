#include "app/Runs.h"

#include <chrono>
#include <thread>

#include "app/Autopilot.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace app {

namespace {
using Clock = std::chrono::steady_clock;

// Without --frames a headless run stops at the end of the level or after ten minutes of play.
constexpr int kHeadlessFrameCap = 60 * 60 * 10;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

Autopilot* installAutopilot(engine::Engine& e, const Options& options) {
    if (!options.autopilot) return nullptr;
    return &e.input().setSource(std::make_unique<Autopilot>(options.seed));
}
}  // namespace

RunStats runHeadless(Session& session, const Options& options) {
    engine::Engine& e = *session.engine;
    Autopilot* pilot = installAutopilot(e, options);
    if (!pilot) e.input().setSource(std::make_unique<engine::ScriptedInput>());
    const int cap = options.frames > 0 ? options.frames : kHeadlessFrameCap;
    RunStats stats;
    auto start = Clock::now();
    for (int i = 0; i < cap && !e.quitRequested(); ++i) {
        e.runFrame(1.0f / 60.0f);
        ++stats.frames;
        // The autopilot's level is over once the van has stopped at the store.
        if (options.frames == 0 && pilot && pilot->levelFinished()) break;
    }
    stats.wallSeconds = secondsSince(start);
    return stats;
}

RunStats runWindowed(Session& session, const Options& options) {
    engine::Engine& e = *session.engine;
    engine::Window& window = session.render->window();
    if (!installAutopilot(e, options)) e.input().setSource(window.createPointerInput());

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
        e.runFrame(dt);
        ++stats.frames;
        if (options.frames > 0 && static_cast<int>(stats.frames) >= options.frames) break;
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
