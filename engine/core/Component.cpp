/*
 * Forwards lookups to the owning object and keeps the live flag in step with enabled, created and
 * destruction state, calling onLive or onUnlive only when it flips.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const std::string& Component::name() const { return owner_->name(); }

// live_ can stay true until teardown clears it, so both destruction flags are tested too.
bool Component::isLive() const { return live_ && !destroyed_ && !owner_->isDestroying(); }

bool Component::isDestroying() const { return destroyed_ || owner_->isDestroying(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    refreshLive();
}

void Component::refreshLive() {
    bool want = created_ && enabled_ && !destroyed_ && owner_->activeInHierarchy() && !owner_->isDestroying();
    if (want == live_) return;
    // Stored before the hook runs, so a hook that calls setEnabled is compared against the new
    // state.
    live_ = want;
    if (want)
        onLive();
    else
        onUnlive();
}

}  // namespace engine
