#include "engine/anim/AnimationSystem.h"

#include <algorithm>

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
        if (a->isLive()) a->update(dt);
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
