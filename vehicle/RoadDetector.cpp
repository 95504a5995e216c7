/*
 * Counts road contacts per wheel: a touch adds this road to the wheel's own list, a lost touch
 * removes it, and the wheel's road flag follows from what is left.
 */
#include "vehicle/RoadDetector.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "vehicle/Wheel.h"

namespace {
Wheel* wheelOf(const engine::Collision& collision) {
    engine::Collider* other = collision.collider;
    if (!other || !other->gameObject().compareTag("Wheel")) return nullptr;
    return other->getComponent<Wheel>();
}
}  // namespace

void RoadDetector::OnCollisionEnter(const engine::Collision& collision) {
    Wheel* wheel = wheelOf(collision);
    if (!wheel) return;
    wheel->roadsTouched_.emplace_back(this);
    wheel->isTouchingRoad = true;
}

void RoadDetector::OnCollisionExit(const engine::Collision& collision) {
    Wheel* wheel = wheelOf(collision);
    if (!wheel) return;
    auto& roads = wheel->roadsTouched_;
    // Erases one entry only, matching the one added per touch; a road not in the list is skipped,
    // since erasing end() is undefined.
    if (auto it = std::find(roads.begin(), roads.end(), engine::Ref<RoadDetector>(this)); it != roads.end())
        roads.erase(it);
    // A road switched off, put back in the pool or destroyed while touched reports no exit.
    std::erase_if(roads, [](const engine::Ref<RoadDetector>& road) {
        const RoadDetector* r = road.get();
        return !r || !r->isLive();
    });
    // Set after both removals: from roads A and B, leaving A keeps it true, then leaving B clears
    // it.
    wheel->isTouchingRoad = !roads.empty();
}
