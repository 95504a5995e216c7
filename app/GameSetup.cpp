/*
 * Turns parsed options into a game ready to run, in two calls: createSession builds the engine
 * with its subsystems and checks the content, then startFirstScene loads a scene into that engine.
 * The session owns the engine, and its render and UI pointers stay null when nothing can be drawn.
 * Problems that stop the launch come back as text in `error`, while a save folder that cannot be
 * made or a window that cannot be opened is only logged. Both calls must get the same options,
 * since the first checks the scene name that the second loads.
 */
#include "app/GameSetup.h"

#include <algorithm>
#include <filesystem>

#include "app/RenderSettings.h"

#include "engine/anim/AnimRegistry.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/AnalyticsOutbox.h"
#include "engine/store/Settings.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/LaunchCheck.h"
#include "game/LevelManager.h"

namespace app {

// The flag lives as long as the program, so a second session in one process registers nothing
// twice in the global registry.
void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = engine::Registry::global();
    engine::registerPhysicsTypes(r);
    engine::registerRenderTypes(r);
    engine::registerUiTypes(r);
    engine::registerAnimTypes(r);
    engine::registerNavTypes(r);
    game::registerGameTypes(r);
}

std::unique_ptr<Session> createSession(const Options& options, std::string& error) {
    std::optional<PointerScript> script;
    // The script is parsed before the save folder or the log is touched, so a mistake in it ends
    // the launch without leaving anything on disk.
    if (options.input) {
        // The game's screen is as wide in every run, headless too: a script plays the same everywhere.
        script.emplace();
        // Default render options give the bounds for X and Y. The window's options further down
        // change neither width nor height, so both agree.
        const engine::RenderOptions screen;
        if (!loadPointerScript(options.input->string(), screen.width, screen.height, *script, error)) return nullptr;
    }
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error. The launch goes on after the warning.
    std::error_code ec;
    std::filesystem::create_directories(options.saveDir, ec);
    if (ec) engine::logWarn("cannot create the save folder {}: {}", options.saveDir.string(), ec.message());
    engine::openLogFile(options.saveDir);
    registerAllTypes();

    auto session = std::make_unique<Session>();
    session->engine = std::make_unique<engine::Engine>(engine::EngineOptions{options.seed});
    engine::Engine& e = *session->engine;
    const engine::Settings& settings = e.addSubsystem<engine::Settings>(options.saveDir);
    e.addSubsystem<engine::AnalyticsOutbox>(options.saveDir);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::install(e);
    engine::AnimationSystem& animation = engine::AnimationSystem::install(e);
    // The HUD's widgets and buttons, headless too: scripted input and the autopilot press buttons.
    engine::UiCanvas::install(e);
    // After the physics world: agents walk once the step's bodies have moved.
    engine::NavMeshSystem& nav = engine::NavMeshSystem::install(e);

    auto& content = e.addSubsystem<engine::ContentLibrary>(e);
    // Each early return from here on destroys the half-built session, and the engine with it.
    if (auto opened = content.open(options.contentDir.string()); !opened) {
        error = opened.message;
        return nullptr;
    }
    if (auto checked = content.checkAll(); !checked) {
        error = checked.message;
        return nullptr;
    }
    if (auto checked = game::checkGameContent(content); !checked) {
        error = checked.message;
        return nullptr;
    }
    // An unknown --scene is refused here, before a window opens. An empty name stands for the
    // build list's first scene and needs no check.
    if (!options.scene.empty()) {
        if (auto checked = content.checkScene(options.scene); !checked) {
            error = checked.message;
            return nullptr;
        }
    }

    session->pointerScript = std::move(script);
    session->headless = options.headless;
    if (!options.headless) {
        engine::RenderOptions ro;
        ro.msaaSamples = msaaSamplesFrom(settings);
        // A screenshot needs GL, not a display: SDL's offscreen driver will do where there is none.
        ro.offscreenOk = options.screenshot.has_value();
        session->render = engine::RenderSystem::install(e, ro);
        // A failed window turns the run headless, so later code must ask session->headless or
        // session->render, not options.headless.
        if (!session->render) {
            engine::logWarn("no window can be opened here: running headless");
            session->headless = true;
        } else {
            session->ui = engine::UiSystem::install(e, *session->render);
            // The debug view (F1) outlines every collider and the navigation mesh's polygons.
            session->render->addDebugLineSource(
                [&physics](const auto& line) { physics.forEachColliderOutline(line); });
            // `nav` is itself a reference, so the capture binds to the system and not to a local
            // of this function: the callback may outlive this call, but not that system.
            session->render->addDebugLineSource([&nav](const auto& line) { nav.forEachMeshEdge(line); });
        }
    }
    // People are posed only where the camera sees them; a headless run draws nothing, and nothing
    // in the game reads a limb.
    if (engine::RenderSystem* render = session->render)
        animation.setViewer([render](const engine::Vec3& c, float r) { return render->sees(c, r); });
    else
        animation.setNothingSeen();
    return session;
}

bool startFirstScene(Session& session, const Options& options, std::string& error) {
    engine::Engine& e = *session.engine;
    const std::vector<std::string>& build = e.buildList();
    if (build.empty()) {
        error = "the build list names no scene";
        return false;
    }
    // An empty scene name also ends up at build.end(), which is why the next test asks for a name
    // before it takes the scene as one outside the list.
    auto named = std::find(build.begin(), build.end(), options.scene);
    if (!options.scene.empty() && named == build.end()) {
        e.loadSceneNow(options.scene);
        return true;
    }
    e.loadSceneNow(build.front());
    // The position in the build list is the level number. With a list of Start, A, B, the scene B
    // gives level 2, while Start itself or no name gives 0 and needs nothing beyond the load
    // above.
    const int level = named == build.end() ? 0 : static_cast<int>(named - build.begin());
    if (level == 0) return true;
    // Looked up only after the start scene is loaded, because that scene is what brings the level
    // manager into being.
    LevelManager* levels = LevelManager::Instance();
    if (!levels) {
        error = "the start scene '" + build.front() + "' made no LevelManager to start " + options.scene;
        return false;
    }
    levels->StartAtLevel(level);
    engine::logInfo("--scene {}: starting level {} through the start scene '{}', as the game starts a level",
                    options.scene, level, build.front());
    return true;
}

}  // namespace app
