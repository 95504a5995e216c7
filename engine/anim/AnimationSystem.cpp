#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace engine {

AnimationSystem& AnimationSystem::install(Engine& engine) {
    if (AnimationSystem* existing = of(engine)) return *existing;
    AnimationSystem& system = engine.addSubsystem<AnimationSystem>();
    for (GameObject* root : engine.rootObjects()) {
        std::vector<Animator*> found;
        root->getComponentsInChildren(found, true);
        for (Animator* a : found)
            if (a->isCreated()) system.add(*a);
    }
    return system;
}

namespace {
// A person figure stands about 2 units tall from its object's origin at its feet; the sphere around
// it is kept generous (a raised arm, a sitting pose).
constexpr float kFigureHeight = 2;

float figureRadius(const Animator& a) {
    Vec3 s = glm::abs(a.transform().lossyScale());
    return kFigureHeight * std::max({s.x, s.y, s.z});
}
Vec3 figureCentre(const Animator& a) {
    const Transform& t = a.transform();
    return t.position() + t.up() * (0.5f * kFigureHeight * std::fabs(t.lossyScale().y));
}
}  // namespace

AnimationSystem* AnimationSystem::of(const Engine& engine) { return engine.subsystem<AnimationSystem>(); }

void AnimationSystem::add(Animator& animator) {
    Ref<Animator> ref(&animator);
    if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end()) animators_.push_back(ref);
}

void AnimationSystem::update(float dt) {
    bool holes = false;
    // Index loop: an animator's update never adds animators, but stay safe if one ever does.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i].get();
        if (!a) {
            holes = true;
            continue;
        }
        if (!a->isLive()) continue;
        bool seen = !nothingSeen_ && (!viewer_ || viewer_(figureCentre(*a), figureRadius(*a)));
        a->update(dt, seen);
    }
    if (holes) compact();
}

void AnimationSystem::compact() {
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

size_t AnimationSystem::count() const {
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](const auto& r) { return bool(r); }));
}

}  // namespace engine
