#include "game/GameTypes.h"

#include "engine/content/Registry.h"

namespace game {

void registerGameTypes(engine::Registry& /*registry*/) {}

}  // namespace game
