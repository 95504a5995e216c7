#include "vehicle/RoadDetector.h"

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
    if (Wheel* wheel = wheelOf(collision)) wheel->isTouchingRoad = true;
}

void RoadDetector::OnCollisionExit(const engine::Collision& collision) {
    if (Wheel* wheel = wheelOf(collision)) wheel->isTouchingRoad = false;
}
