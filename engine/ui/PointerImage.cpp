/*
 * Loads the texture before touching the canvas, so a failed load leaves the current pointer image
 * and its version as they were and only writes a log line.
 */
#include "engine/ui/PointerImage.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiCanvas.h"

namespace engine {

bool setPointerImage(const TextureRef& texture, Vec2 hotSpot) {
    std::string error;
    std::shared_ptr<const PixelImage> image = loadTexture(texture, error);
    if (!image) {
        logWarn("pointer image '{}': {}", texture.name(), error);
        return false;
    }
    UiCanvas::install(Engine::current()).setPointerImage(std::move(image), hotSpot);
    return true;
}

}  // namespace engine
