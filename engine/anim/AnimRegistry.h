#pragma once
#include "engine/content/Registry.h"

namespace engine {

/// Registers the animation components content files may name: "Animator".
void registerAnimTypes(Registry& registry);

}  // namespace engine
