#pragma once
// Putting the game together: an engine with every subsystem, the content checked, the first scene.
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/PointerScript.h"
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
    std::optional<PointerScript> pointerScript;   // --input: the finger's script, read at launch
};

/// Builds the engine: the pointer script (--input), save folder and log, settings, analytics, content
/// (the engine's check, then the game's: game/LaunchCheck.h), physics, animation, and, for a windowed
/// run, the window, renderer and HUD. On failure returns null with `error` set (a broken content file
/// names the file, the object and the field; a bad script line its line number).
std::unique_ptr<Session> createSession(const Options& options, std::string& error);

/// Loads the first scene: the build list's first (the start scene). A --scene that is a level of the
/// build list is started as the game starts it: through the start scene (hub and level manager), the
/// level manager told to play that level, with one log line saying so. Any other --scene (one outside
/// the build list, such as the engine's Demo) is loaded on its own.
bool startFirstScene(Session& session, const Options& options, std::string& error);

}  // namespace app
