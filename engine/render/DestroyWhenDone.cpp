/*
 * Polls the particle effects in its object's hierarchy each frame and destroys the object once
 * none is playing.
 */
#include "engine/render/DestroyWhenDone.h"

#include <vector>

#include "engine/render/ParticleEffect.h"

namespace engine {

void DestroyWhenDone::OnFrame() {
    std::vector<ParticleEffect*> effects;
    gameObject().getComponentsInChildren(effects);
    for (const ParticleEffect* e : effects)
        if (e->isPlaying()) return;
    destroy(gameObject());
}

}  // namespace engine
