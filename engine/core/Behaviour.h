#pragma once
// A behaviour: the game's code on a scene object, called by the engine at fixed points.
//
// Hooks, in the order of an object's life (all on the main thread):
//   OnCreate        once, when the object is first active in the hierarchy (inside instantiate or
//                   the scene load that made it)
//   OnEnable        each time the behaviour becomes live (right after OnCreate, and after being
//                   switched back on)
//   OnFirstFrame    once, at the start of the first frame in which it is live; before any
//                   OnPhysicsStep or OnFrame. Classes with a lower firstFrameOrder() go first.
//   OnPhysicsStep   every physics step (fixed step, scaled time), while live
//   OnFrame         every frame, while live
//   OnTriggerEnter / OnCollisionEnter / OnCollisionExit
//                   after the physics step that found the contact, never inside the physics world
//   OnDisable       each time it stops being live: at once when switched off or its object deactivated;
//                   at the end of the frame when it or its object was destroyed
//   OnDestroy       at the end of the frame in which it or its object was destroyed (if OnCreate ran),
//                   after the OnDisable of every object going with it
// Destroying stops every other hook at once (also the OnCreate of components not created yet).
//   OnEditorChange  when a serialized field was changed by a developer (the inspector)
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDestroy() {}
    virtual void OnEditorChange() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    /// Starts a timed routine owned by this behaviour; it runs at once up to its first wait. A switched-off
    /// behaviour can start routines; on an object that is inactive in the hierarchy or being destroyed
    /// the routine is refused (a warning, an empty id) and its body never runs.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    /// Stops every timed routine this behaviour started (a routine may stop its own behaviour's routines).
    void stopAllRoutines();

    bool hasStarted() const { return started_; }
    /// Behaviours of classes with a lower order get their first frame earlier in the same frame
    /// (the vehicle before its cargo and time bodies). Default 0.
    virtual int firstFrameOrder() const { return 0; }

protected:
    void onCreated() final;
    void onLive() final;
    void onUnlive() final;
    void onDestroyed() final;

private:
    friend class Engine;
    bool started_ = false;
    bool queuedForFirstFrame_ = false;
    size_t listIndex_ = 0;      // index in the engine's list of started behaviours
};

}  // namespace engine
