#pragma once
namespace engine { class Registry; }

namespace game {
/// Registers every behaviour of the game with the content registry (once: a second call does nothing).
void registerGameTypes(engine::Registry& registry);
}  // namespace game
