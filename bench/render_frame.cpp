// The cost of drawing a frame, as a player's machine pays it: the demo scene (and the first level
// for a busier road) rendered at 540x960 with fixed 1/60 s frames. Run it under a display, e.g.
// Mesa's software renderer in a virtual one:
//
//     xvfb-run -s "-screen 0 720x1280x24" build/<dir>/bench/render_frame
//
// Counters per frame: draw_calls (our own draws; the HUD's Dear ImGui draws are not counted),
// cpu_ms (CPU time building the frame: particle and trail updates, gathering, uploads, issuing the
// draws and the HUD; not waiting for the driver; with Mesa's software renderer this includes its
// vertex work, done inside the draw calls), gather_ms (the part of cpu_ms in our own code: effect
// updates, gathering, culling, sorting), hud_ms (the part of cpu_ms drawing the HUD), instances, particles,
// shadows (blob shadows drawn); and fps (whole frames per wall
// second, game update included, presented to the window).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/AnimRegistry.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/AnalyticsOutbox.h"
#include "engine/store/Settings.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"

namespace {

using namespace engine;

void registerTypesOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::global();
    registerPhysicsTypes(r);
    registerRenderTypes(r);
    registerUiTypes(r);
    registerAnimTypes(r);
    game::registerGameTypes(r);
}

/// The game's engine with a window, as a windowed run builds it, showing one scene.
struct Stage {
    std::filesystem::path saveDir;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;

    bool open(const std::string& scene, int msaaSamples, std::string& error) {
        registerTypesOnce();
        setTerminalLogLevel(spdlog::level::warn);
        saveDir = std::filesystem::temp_directory_path() / ("tt_render_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(saveDir);
        engine = std::make_unique<Engine>(EngineOptions{1});
        engine->addSubsystem<Settings>(saveDir);
        engine->addSubsystem<AnalyticsOutbox>(saveDir);
        PhysicsWorld::install(*engine);
        AnimationSystem::install(*engine);
        auto& content = engine->addSubsystem<ContentLibrary>(*engine);
        if (ContentResult r = content.open(TT_SOURCE_CONTENT_DIR); !r) return error = r.message, false;
        if (ContentResult r = content.checkScene(scene); !r) return error = r.message, false;
        RenderOptions options;
        options.vsync = false;   // measure the work, not the display's rate
        options.msaaSamples = msaaSamples;
        render = RenderSystem::install(*engine, options);
        if (!render) return error = "no OpenGL window can be opened (run under a display or xvfb-run)", false;
        UiSystem::install(*engine, *render);
        engine->loadSceneNow(scene);
        engine->runFrames(30, 1.0f / 60);   // past the first frames and the start-up bursts
        return true;
    }
    ~Stage() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }
};

/// The argument is the multisample count of the 3D scene (4, the default, or 1: none).
void renderScene(benchmark::State& state, const std::string& scene) {
    Stage stage;
    std::string error;
    if (!stage.open(scene, static_cast<int>(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double drawCalls = 0, cpuMs = 0, gatherMs = 0, overlayMs = 0, instances = 0, particles = 0, shadows = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        stage.engine->runFrame(1.0f / 60);
        const FrameStats& s = stage.render->lastFrameStats();
        drawCalls += s.drawCalls;
        cpuMs += s.cpuMs;
        gatherMs += s.gatherMs;
        overlayMs += s.overlayMs;
        instances += s.meshInstances;
        particles += s.particles;
        shadows += s.blobShadows;
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["draw_calls"] = drawCalls / n;
    state.counters["cpu_ms"] = cpuMs / n;
    state.counters["gather_ms"] = gatherMs / n;
    state.counters["hud_ms"] = overlayMs / n;
    state.counters["instances"] = instances / n;
    state.counters["particles"] = particles / n;
    state.counters["shadows"] = shadows / n;
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
}

void BM_DemoFrame(benchmark::State& state) { renderScene(state, "Demo"); }
void BM_Level1Frame(benchmark::State& state) { renderScene(state, "Level1"); }

}  // namespace

BENCHMARK(BM_DemoFrame)->ArgName("msaa")->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(600)->UseRealTime();
BENCHMARK(BM_Level1Frame)->ArgName("msaa")->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(600)->UseRealTime();

BENCHMARK_MAIN();
