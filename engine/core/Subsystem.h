#pragma once
// A part of the engine that the frame loop drives: physics, tweens' neighbours (animators, particles),
// rendering, persistent stores. Subsystems are owned by the Engine and run in the order added.
namespace engine {

class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Advances the simulated world by one fixed step of `dt` scaled seconds.
    virtual void physicsStep(float /*dt*/) {}
    /// Calls contact hooks found by the last physics step (the world is no longer stepping).
    virtual void dispatchContacts() {}
    /// After the each-frame hooks, routines and tweens: animators, particles, trails. Scaled seconds.
    virtual void update(float /*dt*/) {}
    /// Draws the frame (windowed runs only).
    virtual void render() {}
    /// After a scene has been unloaded and before the next one is built.
    virtual void sceneUnloaded() {}
};

}  // namespace engine
