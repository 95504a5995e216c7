#pragma once
// A tiny figure with an animator, driven by the engine's frame loop, and two probe clips whose pose
// shows their clip time: "probe" shifts the hips by (t, 0, 0), "probe2" by (0, t, 0); both last 2 s.
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Clip.h"
#include "engine/core/Engine.h"

namespace animtest {

using namespace engine;

inline void registerProbeClips() {
    registerClip({"probe", 2.0f, [](float t, const BodyFigure&, BodyPose& p) { p.shift(Bone::Hips, Vec3(t, 0, 0)); }});
    registerClip({"probe2", 2.0f, [](float t, const BodyFigure&, BodyPose& p) { p.shift(Bone::Hips, Vec3(0, t, 0)); }});
}

inline AnimatorParameter param(std::string name, AnimatorParameterType type, float f = 0, bool b = false) {
    return {std::move(name), type, f, b};
}
inline AnimatorState state(std::string name, std::string clip, bool loop = true, std::string speedParameter = "") {
    return {std::move(name), std::move(clip), loop, 1.0f, std::move(speedParameter)};
}
inline AnimatorTransition transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                                     std::string trigger = "", float duration = 0) {
    return {std::move(from), std::move(to), std::move(conditions), std::move(trigger), duration, 0};
}

class AnimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerProbeClips();
        AnimationSystem::install(engine);
        root = &engine.createObject("Person");
        hips = &engine.createObject("Hips", &root->transform()).transform();
        hips->setLocalPosition(Vec3(0, 1, 0));
    }

    /// The animator, added once its machine is authored (as the content loader would: fields, then create).
    Animator& addAnimator(std::vector<AnimatorParameter> params, std::vector<AnimatorState> states,
                          std::vector<AnimatorTransition> transitions = {}, bool startEnabled = true) {
        auto a = std::make_unique<Animator>();
        a->parameters = std::move(params);
        a->states = std::move(states);
        a->transitions = std::move(transitions);
        if (!startEnabled) a->setEnabled(false);  // as a file's "enabled": false does, before the object is built
        return static_cast<Animator&>(root->addComponent(std::move(a)));
    }

    /// Runs `seconds` of frames at 60 per second.
    void play(float seconds) { engine.runFrames(static_cast<int>(std::lround(seconds * 60)), 1.0f / 60.0f); }

    Engine engine;
    GameObject* root = nullptr;
    Transform* hips = nullptr;
};

}  // namespace animtest
