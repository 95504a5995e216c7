#pragma once
// The game's own launch check, after the engine's (every file of the build parses and resolves): the
// content must make a game that can be played, not one that idles or breaks on its first frame.
//   - the build list names at least one level scene after the start scene;
//   - the start scene holds a live GameManager and a live LevelManager (on an active object, the
//     component enabled; on the scene's objects or inside the templates they are instances of).
#include "engine/content/ContentResult.h"

namespace engine {
class ContentLibrary;
}  // namespace engine

namespace game {

/// The first fault, naming the file ("content/build.json", "content/scenes/Start.json"), or success.
engine::ContentResult checkGameContent(engine::ContentLibrary& content);

}  // namespace game
