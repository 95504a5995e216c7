#pragma once
// Test helpers for the core: a behaviour that writes every hook it gets into a shared list
// ("A.OnCreate", "A.OnEnable", ...) and can run an action inside any hook, and a fake physics world
// that records its steps and calls contact hooks after them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace tt_test {

/// Declare the log before the engine: the engine's own teardown still writes hooks into it.
using HookLog = std::vector<std::string>;

class Recorder : public engine::Behaviour {
public:
    Recorder(HookLog& log, std::string label) : log_(&log), label_(std::move(label)) {}

    using Action = std::function<void(Recorder&)>;
    Action onCreate, onEnable, onDisable, onFirstFrame, onFrame, onPhysicsStep, onDestroy;

    void OnCreate() override { hook("OnCreate", onCreate); }
    void OnEnable() override { hook("OnEnable", onEnable); }
    void OnDisable() override { hook("OnDisable", onDisable); }
    void OnFirstFrame() override { hook("OnFirstFrame", onFirstFrame); }
    void OnFrame() override { hook("OnFrame", onFrame); }
    void OnPhysicsStep() override { hook("OnPhysicsStep", onPhysicsStep); }
    void OnDestroy() override { hook("OnDestroy", onDestroy); }

    const std::string& label() const { return label_; }
    void note(const std::string& what) { log_->push_back(label_ + "." + what); }

private:
    void hook(const char* name, const Action& action) {
        note(name);
        if (action) action(*this);
    }
    HookLog* log_;
    std::string label_;
};

/// Classes whose first frame must come before (or after) the others'.
class EarlyRecorder : public Recorder {
public:
    using Recorder::Recorder;
    int firstFrameOrder() const override { return -10; }
};
class LateRecorder : public Recorder {
public:
    using Recorder::Recorder;
    int firstFrameOrder() const override { return 10; }
};

/// Builds an object carrying one recorder, lets `setup` arm its actions, then creates it (on create
/// and on enable run inside this call, as they do inside a template clone).
template <class R = Recorder>
R& spawn(engine::Engine& e, HookLog& log, const std::string& label,
         const std::function<void(R&)>& setup = {}, engine::Transform* parent = nullptr) {
    engine::GameObject& obj = e.buildObject(label, parent);
    R& r = obj.addComponent<R>(log, label);
    if (setup) setup(r);
    e.finishBuild(obj);
    return r;
}

/// A stand-in for the physics world: logs its steps and calls a contact action after each step.
class FakeWorld : public engine::Subsystem {
public:
    explicit FakeWorld(HookLog& log) : log_(&log) {}
    std::function<void()> onContacts;
    int steps = 0;
    float lastDt = 0;
    void physicsStep(float dt) override {
        ++steps;
        lastDt = dt;
        log_->push_back("world.step");
    }
    void dispatchContacts() override {
        if (onContacts) onContacts();
    }

private:
    HookLog* log_;
};

/// One physics step per frame at the authored 0.02 s step.
inline constexpr float kStepFrame = 0.02f;

}  // namespace tt_test
