#pragma once
// Tweens: a value animated from its current value to a target over a duration, in scaled game time.
//
//     auto h = tweenScale(t, t.localScale() * 1.5f, 0.15f).loops(2, LoopType::Yoyo)
//                  .onComplete([&t] { t.setLocalScale(Vec3(1)); });
//     h.kill();            // stop where it is, no callback
//     h.kill(true);        // jump to the end value and run the callback
//     killTweens(t);       // every tween whose target is this transform
//
// Semantics:
//  - The start value is read (through the getter) when the tween is created.
//  - Tweens advance in the engine's tween phase, after the routines, by the frame's scaled time; a tween
//    created during a frame is advanced by that frame's time too (one created by a tween's callback
//    starts with the next frame). At time scale 0 nothing moves.
//  - Default easing: Ease::OutQuad (kDefaultEase). Curves come from tweeny.
//  - loops(n, Yoyo): n runs, every second one backwards (the forward run played backwards in time, so
//    an out-curve going out is an in-curve coming back); n = -1 runs forever and never completes.
//    loops(n, Restart): every run starts again from the start value. loops(0) is one run.
//  - The value lands exactly on the end value (the start value after an even count of yoyo runs); the
//    completion callback then runs once. Callbacks may start and kill tweens, this one included.
//  - A tween with a target (a transform, a canvas group, ...) dies silently when the target is destroyed.
//    The transform builders set the target themselves. A tween tied to an object (tieTo) dies silently
//    with it too, without being its target. Behaviours start tweens through their own members
//    (Behaviour::tweenFloat, tweenMove, ...), which tie every tween to the behaviour: a getter/setter
//    or a callback that reaches into it never runs once it is gone.
//  - kill-all and rewind-and-pause act on every tween whose target is the given object. A rewound tween
//    stays paused (there is no resume); kill it to be rid of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
inline constexpr Ease kDefaultEase = Ease::OutQuad;

enum class LoopType { Restart, Yoyo };

/// Eased progress of `t` in 0..1 (0 -> 0, 1 -> 1).
float evaluateEase(Ease ease, float t);

/// Refers to a running tween by id; safe to keep after the tween has ended (it then does nothing).
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}
    /// The tween still exists (running or paused).
    bool active() const;
    /// Ends the tween. With `complete` it first jumps to its final value and runs its callback.
    void kill(bool complete = false);

    // Settings; each returns the handle so they chain right after creation.
    TweenHandle& ease(Ease e);
    TweenHandle& loops(int count, LoopType type = LoopType::Yoyo);
    TweenHandle& onComplete(std::function<void()> callback);
    TweenHandle& delay(float seconds);
    /// Ties the tween to an object: killed by killTweens(object), dies with it.
    TweenHandle& target(const Object& object);
    /// The tween also dies silently with this object (it stays the target's: killTweens on the
    /// object does not find it). Behaviours tie the tweens they start to themselves.
    TweenHandle& tieTo(const Object& object);

    uint64_t id() const { return id_; }

private:
    uint64_t id_ = 0;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();

    /// Adds a tween of a float value from get() to `to`; the other builders below are made of this one.
    TweenHandle addFloat(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    TweenHandle addVec3(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to,
                        float duration);
    TweenHandle addQuat(std::function<Quat()> get, std::function<void(const Quat&)> set, const Quat& to,
                        float duration);

    /// Advances every running tween by `dt` scaled seconds.
    void update(float dt);

    int killAll(LifeId target, bool complete = false);
    int rewindAndPauseAll(LifeId target);
    size_t count() const;

private:
    // A tween's state, reached by its handles only (through TweenAccess in TweenManager.cpp).
    struct State;
    friend struct TweenAccess;
    State* find(uint64_t id);

    std::vector<std::unique_ptr<State>> tweens_;
    uint64_t nextId_ = 1;
    int updating_ = 0;
};

// --- Builders on the running engine's tween manager ------------------------------------------
TweenHandle tweenFloat(std::function<float()> get, std::function<void(float)> set, float to, float duration);
/// An integer value (the balance counter): the eased float is rounded to the nearest integer.
TweenHandle tweenInt(std::function<int()> get, std::function<void(int)> set, int to, float duration);

// Transform tweens; each has the transform as its target.
TweenHandle tweenMove(Transform& t, const Vec3& to, float duration);        // world position
TweenHandle tweenMoveX(Transform& t, float to, float duration);             // world x only
TweenHandle tweenMoveY(Transform& t, float to, float duration);
TweenHandle tweenMoveZ(Transform& t, float to, float duration);
TweenHandle tweenLocalMove(Transform& t, const Vec3& to, float duration);   // local position
TweenHandle tweenLocalMoveX(Transform& t, float to, float duration);
TweenHandle tweenLocalMoveY(Transform& t, float to, float duration);
TweenHandle tweenLocalMoveZ(Transform& t, float to, float duration);
/// World rotation to Euler angles (degrees), the shortest way.
TweenHandle tweenRotate(Transform& t, const Vec3& eulerDegrees, float duration);
/// Local rotation to Euler angles (degrees), the shortest way.
TweenHandle tweenLocalRotate(Transform& t, const Vec3& eulerDegrees, float duration);
TweenHandle tweenScale(Transform& t, const Vec3& to, float duration);       // local scale

/// Kills every tween on this transform; returns how many.
int killTweens(Transform& t, bool complete = false);
/// Puts every tween on this transform back to its start (delays included) and pauses it.
int rewindAndPauseTweens(Transform& t);

}  // namespace engine
