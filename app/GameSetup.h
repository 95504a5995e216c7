#pragma once
// Putting the game together: an engine with every subsystem, the content checked, the first scene.
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/Engine.h"

namespace engine {
class RenderSystem;
class UiSystem;
}  // namespace engine

namespace app {

/// Registers every component type of the engine and the game (once per program).
void registerAllTypes();

struct Session {
    std::unique_ptr<engine::Engine> engine;
    engine::RenderSystem* render = nullptr;   // null in a headless run
    engine::UiSystem* ui = nullptr;
    bool headless = true;
};

/// Builds the engine: save folder and log, settings, analytics, content (checked), physics, animation,
/// and, for a windowed run, the window, renderer and HUD. On failure returns null with `error` set
/// (a broken content file names the file, the object and the field).
std::unique_ptr<Session> createSession(const Options& options, std::string& error);

/// Loads the first scene: --scene, else the build list's first.
bool startFirstScene(Session& session, const Options& options, std::string& error);

}  // namespace app
