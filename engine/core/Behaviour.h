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
//
// A behaviour reaches the engine through its own members: time(), input(), random(), instantiate,
// destroy, createObject, startRoutine and the tween builders (tied to the behaviour). Scene loading
// and the build list are engine().loadScene(...), engine().sceneCountInBuild(), ...; nothing in a
// behaviour asks for the running engine globally.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class CanvasGroup;
class Collider;
class Input;
class Random;
class TemplateRef;
class Time;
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

    // --- The engine, as a behaviour reaches it ------------------------------------------------------
    /// The clock: scaled frame time, time scale, physics step (see core/Time.h).
    Time& time() const;
    /// The pointer as sampled for this frame.
    Input& input() const;
    /// The game's one seeded generator.
    Random& random() const;

    /// An instance of a template at a world pose; under `parent` it keeps that world pose. On create
    /// runs inside the call. nullptr, with a log line, when the template cannot be built.
    GameObject* instantiate(const TemplateRef& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr) const;
    /// An instance with the template root's own pose, local to `parent` (world when none).
    GameObject* instantiate(const TemplateRef& original, Transform* parent = nullptr) const;
    /// A clone of a live object at a world pose (see content/Clone.h).
    GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr) const;
    /// A clone keeping the original's pose: local under `parent`, world as a root.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr) const;
    /// A new empty object, active and created at once (a holder for clones, say).
    GameObject& createObject(std::string name, Transform* parent = nullptr) const;
    /// Destroys an object and its children, or one component, at the end of the frame; their hooks and
    /// routines stop now.
    void destroy(GameObject& obj) const;
    void destroy(Component& c) const;

    // Tweens started here die with this behaviour as well as with their target, so a getter, setter or
    // callback that reaches into it never runs once it is gone (see tween/TweenManager.h).
    TweenHandle tweenFloat(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    TweenHandle tweenInt(std::function<int()> get, std::function<void(int)> set, int to, float duration);
    TweenHandle tweenMove(Transform& t, const Vec3& to, float duration);  // world position
    TweenHandle tweenMoveX(Transform& t, float to, float duration);
    TweenHandle tweenMoveY(Transform& t, float to, float duration);
    TweenHandle tweenMoveZ(Transform& t, float to, float duration);
    TweenHandle tweenLocalMove(Transform& t, const Vec3& to, float duration);
    TweenHandle tweenLocalMoveX(Transform& t, float to, float duration);
    TweenHandle tweenLocalMoveY(Transform& t, float to, float duration);
    TweenHandle tweenLocalMoveZ(Transform& t, float to, float duration);
    TweenHandle tweenRotate(Transform& t, const Vec3& eulerDegrees, float duration);       // world, shortest way
    TweenHandle tweenLocalRotate(Transform& t, const Vec3& eulerDegrees, float duration);  // local, shortest way
    TweenHandle tweenScale(Transform& t, const Vec3& to, float duration);                  // local scale
    /// The group's alpha (the ui library; defined there).
    TweenHandle tweenFade(CanvasGroup& group, float to, float duration);
    /// Kills every tween whose target is this transform (whoever started it); returns how many.
    int killTweens(Transform& t, bool complete = false);
    /// Puts every tween on this transform back to its start and pauses it; returns how many.
    int rewindAndPauseTweens(Transform& t);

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
    TweenHandle tied(TweenHandle h) { return h.tieTo(*this); }
    bool started_ = false;
    bool queuedForFirstFrame_ = false;
    size_t listIndex_ = 0;      // index in the engine's list of started behaviours
};

}  // namespace engine
