/*
 * Links a game behaviour to its engine: routines, clock, input and object lifetime calls are
 * forwarded to the engine's services, and tweens are built by free functions of the same name,
 * then tied to this behaviour. The protected on... functions turn component life events into the
 * game's hooks. Two flags connect them: onLive reads both to decide whether to queue a first
 * frame, and onDestroyed reads started_ to decide whether the engine's list must be updated.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

RoutineId Behaviour::startRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy() || isDestroying()) {
        logWarn("object '{}': a routine cannot start while the object is inactive or being destroyed", name());
        return {};  // the routine's frame is freed here, its body never ran
    }
    // lifeId() marks the owner; stopAllRoutines must pass the same id to find this routine again.
    return engine().routines().start(lifeId(), std::move(routine));
}

// The id alone picks the routine; no owner is passed along.
void Behaviour::stopRoutine(RoutineId id) { engine().routines().stop(id); }

void Behaviour::stopAllRoutines() { engine().routines().stopAll(lifeId()); }

Time& Behaviour::time() const { return engine().time(); }
Input& Behaviour::input() const { return engine().input(); }
Random& Behaviour::random() const { return engine().random(); }

GameObject& Behaviour::createObject(std::string name, Transform* parent) const {
    return engine().createObject(std::move(name), parent);
}
void Behaviour::destroy(GameObject& obj) const { engine().destroy(obj); }
void Behaviour::destroy(Component& c) const { engine().destroy(c); }

// --- Tweens tied to this behaviour ---------------------------------------------------------------

TweenHandle Behaviour::tweenFloat(std::function<float()> get, std::function<void(float)> set, float to, float d) {
    // The engine:: prefix is needed here and in the wrappers below: without it the name finds this
    // member first, which would call itself without end.
    return tied(engine::tweenFloat(std::move(get), std::move(set), to, d));
}
TweenHandle Behaviour::tweenInt(std::function<int()> get, std::function<void(int)> set, int to, float d) {
    return tied(engine::tweenInt(std::move(get), std::move(set), to, d));
}
TweenHandle Behaviour::tweenMove(Transform& t, const Vec3& to, float d) { return tied(engine::tweenMove(t, to, d)); }
TweenHandle Behaviour::tweenMoveX(Transform& t, float to, float d) { return tied(engine::tweenMoveX(t, to, d)); }
TweenHandle Behaviour::tweenMoveY(Transform& t, float to, float d) { return tied(engine::tweenMoveY(t, to, d)); }
TweenHandle Behaviour::tweenMoveZ(Transform& t, float to, float d) { return tied(engine::tweenMoveZ(t, to, d)); }
TweenHandle Behaviour::tweenLocalMove(Transform& t, const Vec3& to, float d) {
    return tied(engine::tweenLocalMove(t, to, d));
}
TweenHandle Behaviour::tweenLocalMoveX(Transform& t, float to, float d) { return tied(engine::tweenLocalMoveX(t, to, d)); }
TweenHandle Behaviour::tweenLocalMoveY(Transform& t, float to, float d) { return tied(engine::tweenLocalMoveY(t, to, d)); }
TweenHandle Behaviour::tweenLocalMoveZ(Transform& t, float to, float d) { return tied(engine::tweenLocalMoveZ(t, to, d)); }
TweenHandle Behaviour::tweenRotate(Transform& t, const Vec3& e, float d) { return tied(engine::tweenRotate(t, e, d)); }
TweenHandle Behaviour::tweenLocalRotate(Transform& t, const Vec3& e, float d) {
    return tied(engine::tweenLocalRotate(t, e, d));
}
TweenHandle Behaviour::tweenScale(Transform& t, const Vec3& to, float d) { return tied(engine::tweenScale(t, to, d)); }
int Behaviour::killTweens(Transform& t, bool complete) { return engine::killTweens(t, complete); }
int Behaviour::rewindAndPauseTweens(Transform& t) { return engine::rewindAndPauseTweens(t); }

void Behaviour::onCreated() { OnCreate(); }

void Behaviour::onLive() {
    OnEnable();
    // Tested after OnEnable because that hook may switch the behaviour off; then nothing is queued
    // and a later onLive tries again. If it goes on, off and on before its first frame, the second
    // pass finds queuedForFirstFrame_ still set and adds no duplicate.
    if (!started_ && !queuedForFirstFrame_ && isLive()) {
        queuedForFirstFrame_ = true;
        engine().queueFirstFrame(*this);
    }
}

void Behaviour::onUnlive() { OnDisable(); }

void Behaviour::onDestroyed() {
    OnDestroy();
    // Comes after the hook, so routines still running when OnDestroy returns are stopped too.
    stopAllRoutines();
    // A behaviour destroyed before its first frame was never in the list of started ones, so its
    // listIndex_ means nothing and must not be used.
    if (started_) engine().unlistBehaviour(*this);
}

}  // namespace engine
