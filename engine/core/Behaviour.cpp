#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

RoutineId Behaviour::startRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy() || isDestroying()) {
        logWarn("object '{}': a routine cannot start while the object is inactive or being destroyed", name());
        return {};  // the routine's frame is freed here, its body never ran
    }
    return engine().routines().start(lifeId(), std::move(routine));
}

void Behaviour::stopRoutine(RoutineId id) { engine().routines().stop(id); }

void Behaviour::stopAllRoutines() { engine().routines().stopAll(lifeId()); }

void Behaviour::onCreated() { OnCreate(); }

void Behaviour::onLive() {
    OnEnable();
    if (!started_ && !queuedForFirstFrame_ && isLive()) {
        queuedForFirstFrame_ = true;
        engine().queueFirstFrame(*this);
    }
}

void Behaviour::onUnlive() { OnDisable(); }

void Behaviour::onDestroyed() {
    OnDestroy();
    stopAllRoutines();
    if (started_) engine().unlistBehaviour(*this);
}

}  // namespace engine
