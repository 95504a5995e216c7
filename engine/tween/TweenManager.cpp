/*
 * Runs tweens: each one reads its start value when it is added, and update then advances its time,
 * turns that into eased progress and hands the blended value to a setter. Handles hold an id and
 * look the tween up on every call, so they do nothing once it has ended. Ending a tween marks it
 * dead; the entry itself is erased at the end of the outermost update, which keeps the list stable
 * while callbacks run. The builders at the end wrap this for plain values and for Transforms.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// From a to b by t, landing exactly on b at 1 (and on a at 0).
float mix(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
Vec3 mix(const Vec3& a, const Vec3& b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
// A run counts as complete this close to its end: durations are floats, frame times add up in floats.
constexpr double kRunTolerance = 1e-6;
}  // namespace

// One running tween. The value is carried as up to four floats (float, Vec3 or quaternion) so that
// a single update path serves every kind.
struct TweenManager::State {
    // Selects which from/to pair and which setter below are in use; the others keep their
    // defaults.
    enum class Kind { Float, Vec3, Quat } kind = Kind::Float;
    uint64_t id = 0;
    LifeId target;
    bool hasTarget = false;
    LifeId owner;          // tieTo: dies with it too
    bool hasOwner = false;
    float duration = 0;
    float delay = 0;
    double elapsed = 0;         // seconds since creation, the delay included (double: endless loops)
    Ease ease = kDefaultEase;
    int loops = 1;              // -1: forever
    LoopType loopType = LoopType::Restart;
    bool paused = false;
    bool dead = false;
    std::function<void()> onComplete;

    float fromF = 0, toF = 0;
    Vec3 fromV{0}, toV{0};
    Quat fromQ = identityRotation(), toQ = identityRotation();
    std::function<void(float)> setF;
    std::function<void(const Vec3&)> setV;
    std::function<void(const Quat&)> setQ;

    // `eased` may lie outside 0 to 1 with the Back and Elastic curves, and the value then
    // overshoots. For rotations the exact ends bypass slerp, so the last value is toQ itself,
    // without rounding.
    void apply(float eased) const {
        switch (kind) {
            case Kind::Float: setF(mix(fromF, toF, eased)); break;
            case Kind::Vec3: setV(mix(fromV, toV, eased)); break;
            case Kind::Quat:
                setQ(eased == 1.0f ? toQ : eased == 0.0f ? fromQ : glm::normalize(glm::slerp(fromQ, toQ, eased)));
                break;
        }
    }
    /// The eased position at the end of the last run: the start for an even count of yoyo runs.
    float endProgress() const {
        // Runs count from 0 and odd ones go backwards: a yoyo of 2 loops has last = 1 and ends at
        // its start (0), one of 3 loops has last = 2 and ends at its target (1).
        int last = loops < 0 ? 0 : loops - 1;
        return loopType == LoopType::Yoyo && (last % 2 == 1) ? 0.0f : 1.0f;
    }
    /// Position of the curve after `t` seconds of running (delay excluded); sets `finished` at the end.
    float progressAt(double t, bool& finished) const {
        // Avoids dividing by zero below. A tween without duration finishes at its first step after
        // the delay, unless it is endless: then it applies its end value at every update until it
        // is killed.
        if (duration <= 0) {
            finished = loops >= 0;
            return endProgress();
        }
        double runs = t / duration;
        // The tolerance is a fraction of a run, not seconds. A frame that goes far past the end
        // gives the same end position as one that just reaches it.
        if (loops >= 0 && runs >= loops - kRunTolerance) {
            finished = true;
            return endProgress();
        }
        finished = false;
        // Example: duration 2, yoyo, 2.5 seconds in: runs = 1.25, whole = 1, local = 0.25. Run 1
        // is backward, so the curve is evaluated at 0.75.
        double whole = std::floor(runs);
        float local = static_cast<float>(runs - whole);
        // A backward yoyo run is the forward run played backwards in time.
        bool backwards = loopType == LoopType::Yoyo && std::fmod(whole, 2.0) == 1.0;
        return evaluateEase(ease, backwards ? 1.0f - local : local);
    }
    // Either death is enough. A tween with neither target nor owner is not ended this way.
    bool targetGone() const {
        return (hasTarget && Object::find(target) == nullptr) || (hasOwner && Object::find(owner) == nullptr);
    }
};

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// Dead tweens are skipped although their State may still be in the list, so a handle turns
// inactive at the moment of death. The pointer is good until the next sweep in update.
TweenManager::State* TweenManager::find(uint64_t id) {
    for (auto& s : tweens_)
        if (s->id == id && !s->dead) return s.get();
    return nullptr;
}

TweenHandle TweenManager::addFloat(std::function<float()> get, std::function<void(float)> set, float to,
                                   float duration) {
    auto s = std::make_unique<State>();
    s->kind = State::Kind::Float;
    s->id = nextId_++;
    // The start value is read here, not when the delay is over: changes made to the value in the
    // meantime do not move the start.
    s->fromF = get();
    s->toF = to;
    s->setF = std::move(set);
    s->duration = duration;
    uint64_t id = s->id;
    tweens_.push_back(std::move(s));
    return TweenHandle(id);
}

TweenHandle TweenManager::addVec3(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to,
                                  float duration) {
    auto s = std::make_unique<State>();
    s->kind = State::Kind::Vec3;
    s->id = nextId_++;
    s->fromV = get();
    s->toV = to;
    s->setV = std::move(set);
    s->duration = duration;
    uint64_t id = s->id;
    tweens_.push_back(std::move(s));
    return TweenHandle(id);
}

TweenHandle TweenManager::addQuat(std::function<Quat()> get, std::function<void(const Quat&)> set, const Quat& to,
                                  float duration) {
    auto s = std::make_unique<State>();
    s->kind = State::Kind::Quat;
    s->id = nextId_++;
    // Both ends are made unit length, as the dot product and slerp expect.
    s->fromQ = glm::normalize(get());
    Quat t = glm::normalize(to);
    // The shortest way: q and -q are the same rotation; pick the one on the near side.
    if (glm::dot(s->fromQ, t) < 0) t = -t;
    // May be the negated form of `to`; the setter then gets that form at the end, which is the
    // same rotation.
    s->toQ = t;
    s->setQ = std::move(set);
    s->duration = duration;
    uint64_t id = s->id;
    tweens_.push_back(std::move(s));
    return TweenHandle(id);
}

void TweenManager::update(float dt) {
    // A depth count, not a flag: a callback may call update again, and the inner call must not
    // erase entries the outer loop still indexes.
    ++updating_;
    // Index loop over the tweens that existed when the update began; callbacks may add or kill tweens.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // The State lives on the heap, so this pointer stays good when a callback adds a tween and
        // the list reallocates. The added tween lies beyond n and gets its first step in a later
        // update.
        State* s = tweens_[i].get();
        if (s->dead) continue;
        // The tween ends here without a last value and without onComplete.
        if (s->targetGone()) {
            s->dead = true;  // also a paused one: nothing can ever resume it
            continue;
        }
        if (s->paused) continue;
        s->elapsed += dt;
        double running = s->elapsed - s->delay;
        // Nothing is written during the delay, so other code can still change the value. With
        // delay 0.5 and elapsed 0.75 the tween is 0.25 seconds into its first run.
        if (running < 0) continue;
        bool finished = false;
        float p = s->progressAt(running, finished);
        s->apply(p);
        if (finished) {
            // Marked before the callback, which therefore finds this tween inactive and cannot
            // complete it a second time through its handle or killAll.
            s->dead = true;
            if (s->onComplete) {
                // Moved into a local so that what the callback captured is released right after
                // the call, not at the sweep.
                auto cb = std::move(s->onComplete);
                cb();
            }
        }
    }
    --updating_;
    // The sweep is left to the outermost update, when no loop of update is using the indices any
    // more.
    if (updating_ == 0)
        tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return s->dead; }),
                      tweens_.end());
}

int TweenManager::killAll(LifeId target, bool complete) {
    // Ids are collected first because completing a tween runs setters and callbacks, which may add
    // tweens and so invalidate an iterator over the list.
    std::vector<uint64_t> ids;
    for (auto& s : tweens_)
        if (!s->dead && s->hasTarget && s->target == target) ids.push_back(s->id);
    for (uint64_t id : ids) TweenHandle(id).kill(complete);
    // Counts the tweens that matched at the start, including one that a callback of an earlier one
    // killed before its turn.
    return static_cast<int>(ids.size());
}

int TweenManager::rewindAndPauseAll(LifeId target) {
    int n = 0;
    for (auto& s : tweens_) {
        if (s->dead || !s->hasTarget || !(s->target == target)) continue;
        s->elapsed = 0;  // back before the delay too
        s->paused = true;
        // Writes the start value at once, since a paused tween gets no more steps from update. The
        // tween stays alive and counted until it is killed or its target or owner dies.
        if (!s->targetGone()) s->apply(0);
        ++n;
    }
    return n;
}

// Paused and delayed tweens count; dead ones waiting for the sweep do not.
size_t TweenManager::count() const {
    size_t n = 0;
    for (auto& s : tweens_) n += s->dead ? 0 : 1;
    return n;
}

// --- Handles ------------------------------------------------------------------------------------

struct TweenAccess {
    // Null without a current engine, for id 0 and for a tween that has ended. The handle methods
    // test for this, so an old handle can still be called.
    static TweenManager::State* lookup(uint64_t id) {
        Engine* e = Engine::currentOrNull();
        return e && id ? e->tweens().find(id) : nullptr;
    }
};

namespace {
auto* lookup(uint64_t id) { return TweenAccess::lookup(id); }
}  // namespace

bool TweenHandle::active() const { return lookup(id_) != nullptr; }

void TweenHandle::kill(bool complete) {
    auto* s = lookup(id_);
    if (!s) return;
    // Set first, so that the callback sees the tween as ended. Without `complete` the value stays
    // where the last step left it and onComplete is not run; with it, even a tween still in its
    // delay jumps to its end.
    s->dead = true;
    if (complete && !s->targetGone()) {
        // An endless tween completes at its target value.
        s->apply(s->loops < 0 ? 1.0f : s->endProgress());
        if (s->onComplete) {
            auto cb = std::move(s->onComplete);
            cb();
        }
    }
}

TweenHandle& TweenHandle::ease(Ease e) {
    // Read afresh at each step, so a change during a run applies from the next update and can make
    // the value jump.
    if (auto* s = lookup(id_)) s->ease = e;
    return *this;
}

TweenHandle& TweenHandle::loops(int count, LoopType type) {
    if (auto* s = lookup(id_)) {
        // 0 becomes a single run, any negative count becomes -1 (endless), and 3 stays 3.
        s->loops = count == 0 ? 1 : (count < 0 ? -1 : count);
        s->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
    // Replaces an earlier callback. It runs after the last value has been applied.
    if (auto* s = lookup(id_)) s->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
    // Negative delays become 0. Progress is elapsed time minus this delay, so changing it on a
    // running tween shifts its position.
    if (auto* s = lookup(id_)) s->delay = seconds > 0 ? seconds : 0;
    return *this;
}

// The target does two things: the tween ends when the object dies, and killAll and
// rewindAndPauseAll find the tween by it.
TweenHandle& TweenHandle::target(const Object& object) {
    if (auto* s = lookup(id_)) {
        s->target = object.lifeId();
        s->hasTarget = true;
    }
    return *this;
}

// Ties the lifetime only: killAll and rewindAndPauseAll do not look at the owner.
TweenHandle& TweenHandle::tieTo(const Object& object) {
    if (auto* s = lookup(id_)) {
        s->owner = object.lifeId();
        s->hasOwner = true;
    }
    return *this;
}

// --- Builders -----------------------------------------------------------------------------------

TweenHandle tweenFloat(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return Engine::current().tweens().addFloat(std::move(get), std::move(set), to, duration);
}

// Tweened as a float and rounded at each step, halves away from zero: halfway from 0 to 3 the
// setter gets 2.
TweenHandle tweenInt(std::function<int()> get, std::function<void(int)> set, int to, float duration) {
    return Engine::current().tweens().addFloat(
        [get] { return static_cast<float>(get()); },
        [set](float v) { set(static_cast<int>(std::lround(v))); }, static_cast<float>(to), duration);
}

namespace {
// Transform tweens write through a Ref so that a tween never touches a freed transform.
TweenHandle vec3Tween(Transform& t, Vec3 (*get)(const Transform&), void (*set)(Transform&, const Vec3&),
                      const Vec3& to, float duration) {
    Ref<Transform> ref(&t);
    auto h = Engine::current().tweens().addVec3(
        [ref, get] { return ref ? get(*ref) : Vec3(0); },
        [ref, set](const Vec3& v) {
            if (Transform* tr = ref.get()) set(*tr, v);
        },
        to, duration);
    // Lets killTweens and rewindAndPauseTweens find the tween through its transform.
    h.target(t);
    return h;
}
TweenHandle axisTween(Transform& t, bool local, int axis, float to, float duration) {
    Ref<Transform> ref(&t);
    auto h = Engine::current().tweens().addFloat(
        [ref, local, axis] {
            if (!ref) return 0.0f;
            Vec3 p = local ? ref->localPosition() : ref->position();
            return p[axis];
        },
        [ref, local, axis](float v) {
            Transform* tr = ref.get();
            if (!tr) return;
            // The position is read anew at each step and one component replaced, so tweens on
            // different axes can run together: (1, 5, 2) with axis 0 and v = 3 becomes (3, 5, 2).
            Vec3 p = local ? tr->localPosition() : tr->position();
            p[axis] = v;
            local ? tr->setLocalPosition(p) : tr->setPosition(p);
        },
        to, duration);
    h.target(t);
    return h;
}
}  // namespace

// These lambdas capture nothing, which is what lets them convert to the plain function pointers
// vec3Tween takes.
TweenHandle tweenMove(Transform& t, const Vec3& to, float d) {
    return vec3Tween(t, [](const Transform& x) { return x.position(); },
                     [](Transform& x, const Vec3& v) { x.setPosition(v); }, to, d);
}
TweenHandle tweenLocalMove(Transform& t, const Vec3& to, float d) {
    return vec3Tween(t, [](const Transform& x) { return x.localPosition(); },
                     [](Transform& x, const Vec3& v) { x.setLocalPosition(v); }, to, d);
}
TweenHandle tweenScale(Transform& t, const Vec3& to, float d) {
    return vec3Tween(t, [](const Transform& x) { return x.localScale(); },
                     [](Transform& x, const Vec3& v) { x.setLocalScale(v); }, to, d);
}
TweenHandle tweenMoveX(Transform& t, float to, float d) { return axisTween(t, false, 0, to, d); }
TweenHandle tweenMoveY(Transform& t, float to, float d) { return axisTween(t, false, 1, to, d); }
TweenHandle tweenMoveZ(Transform& t, float to, float d) { return axisTween(t, false, 2, to, d); }
TweenHandle tweenLocalMoveX(Transform& t, float to, float d) { return axisTween(t, true, 0, to, d); }
TweenHandle tweenLocalMoveY(Transform& t, float to, float d) { return axisTween(t, true, 1, to, d); }
TweenHandle tweenLocalMoveZ(Transform& t, float to, float d) { return axisTween(t, true, 2, to, d); }

// The target is an orientation, reached the shortest way, and not an amount of turning: from the
// identity, three quarters of a turn about one axis plays as a quarter turn back, and a full turn
// shows no movement.
TweenHandle tweenRotate(Transform& t, const Vec3& euler, float d) {
    Ref<Transform> ref(&t);
    auto h = Engine::current().tweens().addQuat(
        [ref] { return ref ? ref->rotation() : identityRotation(); },
        [ref](const Quat& q) {
            if (Transform* tr = ref.get()) tr->setRotation(q);
        },
        fromEuler(euler), d);
    h.target(t);
    return h;
}

TweenHandle tweenLocalRotate(Transform& t, const Vec3& euler, float d) {
    Ref<Transform> ref(&t);
    auto h = Engine::current().tweens().addQuat(
        [ref] { return ref ? ref->localRotation() : identityRotation(); },
        [ref](const Quat& q) {
            if (Transform* tr = ref.get()) tr->setLocalRotation(q);
        },
        fromEuler(euler), d);
    h.target(t);
    return h;
}

// Reaches the tweens whose target is this transform, as the Transform builders above set it. One
// made by tweenFloat or tweenInt is included if target() was called on it with this transform.
int killTweens(Transform& t, bool complete) { return Engine::current().tweens().killAll(t.lifeId(), complete); }

int rewindAndPauseTweens(Transform& t) { return Engine::current().tweens().rewindAndPauseAll(t.lifeId()); }

}  // namespace engine
