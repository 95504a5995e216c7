#pragma once
// The system pointer's image. The game replaces it with a texture whose `hotSpot` (pixels from the
// image's top-left corner) marks where the pointer points; the pointer is shown, drawn by the system
// where it can (a colour cursor: the platform's automatic mode). Headless the request is kept by the
// engine's UiCanvas and nothing is drawn.
#include "engine/core/Math.h"
#include "engine/ui/TextureRef.h"

namespace engine {

/// Sets the running engine's pointer image; false (with a log line) when the texture cannot be had.
bool setPointerImage(const TextureRef& texture, Vec2 hotSpot);

}  // namespace engine
