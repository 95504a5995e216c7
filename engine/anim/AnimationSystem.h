#pragma once
// Drives every live animator once a frame, after the tweens, in scaled time (time scale 0 holds every
// person still; the rewind's negative "Direction" is the animators' own business). Works headless.
//
// The viewer says which figures can be seen this frame; the machines of the others run on, but their
// limbs are left as they are until they are seen (nothing reads a limb but the renderer). With no
// viewer set every figure counts as seen.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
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

    /// Whether a sphere (world space) may be seen this frame: a windowed program asks its camera.
    using Viewer = std::function<bool(const Vec3& centre, float radius)>;
    void setViewer(Viewer viewer) {
        viewer_ = std::move(viewer);
        nothingSeen_ = false;
    }
    /// Nothing is drawn (a headless program): no figure is posed.
    void setNothingSeen() {
        viewer_ = nullptr;
        nothingSeen_ = true;
    }

private:
    void compact();
    std::vector<Ref<Animator>> animators_;
    Viewer viewer_;
    bool nothingSeen_ = false;
};

}  // namespace engine
