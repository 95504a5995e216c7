#pragma once
// Drives every live animator once a frame, after the tweens, in scaled time (time scale 0 holds every
// person still; the rewind's negative "Direction" is the animators' own business). Works headless.
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Animator;
class Engine;

class AnimationSystem : public Subsystem {
public:
    /// The engine's animation system, added on the first call; animators already in the scene join it.
    static AnimationSystem& install(Engine& engine);
    /// The engine's animation system, or nullptr when none was installed.
    static AnimationSystem* of(const Engine& engine);

    void update(float dt) override;
    void sceneUnloaded() override { compact(); }

    /// Animators join when they are created; a destroyed one drops out by itself.
    void add(Animator& animator);
    /// Animators still alive (live or not).
    size_t count() const;

private:
    void compact();
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
