#pragma once
#include "engine/content/Registry.h"

namespace engine {

/// Registers the HUD components content files may name: CanvasGroup, Text, Image, Slider, Button,
/// WorldLabel, TweenOnStart.
void registerUiTypes(Registry& registry);

}  // namespace engine
