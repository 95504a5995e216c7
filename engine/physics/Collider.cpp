/*
 * Connects a collider component to the physics world and answers questions about its place in the
 * scene. Going live installs the world and registers the collider, and going unlive removes it.
 * Changes to geometry or trigger state are stored first and then reported through shapeChanged,
 * which does nothing before the first onLive.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

Collider::~Collider() {
    // Covers a collider destroyed while still in the world; slot_ is null when it is not there.
    if (slot_ && world_) physics_detail::stateOf(*world_).removeCollider(*this);
}

void Collider::onLive() {
    world_ = &PhysicsWorld::install(engine());
    physics_detail::stateOf(*world_).addCollider(*this);
}

void Collider::onUnlive() {
    if (world_) physics_detail::stateOf(*world_).removeCollider(*this);
}

void Collider::worldBounds(Vec3& min, Vec3& max) const {
    const ColliderShape s = shape();
    const Transform& t = transform();
    Vec3 half = physics_detail::shapeHalfExtents(s, t.lossyScale());
    glm::mat3 turn = glm::mat3_cast(t.rotation());
    // Sums each local half extent's share along the world axes. A box with half extents of 1
    // turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x and z.
    Vec3 extent = glm::abs(turn[0]) * half.x + glm::abs(turn[1]) * half.y + glm::abs(turn[2]) * half.z;
    Vec3 centre = t.transformPoint(s.center);
    min = centre - extent;
    max = centre + extent;
}

void Collider::shapeChanged() {
    if (world_) physics_detail::stateOf(*world_).colliderChanged(*this);
}

void Collider::setTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    shapeChanged();
}

void Collider::setCenter(const Vec3& c) {
    if (!physics_detail::finite(c)) {
        logWarn("physics: object '{}': collider centre ({}, {}, {}) refused", name(), c.x, c.y, c.z);
        return;
    }
    center_ = c;
    shapeChanged();
}

void Collider::setFriction(float f) {
    if (!std::isfinite(f) || f < 0) {
        logWarn("physics: object '{}': friction {} refused", name(), f);
        return;
    }
    // Friction and bounciness are not geometry, so no shape change is reported.
    friction_ = f;
}

void Collider::setBounciness(float b) {
    if (!std::isfinite(b) || b < 0) {
        logWarn("physics: object '{}': bounciness {} refused", name(), b);
        return;
    }
    bounciness_ = b;
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once placed, the world's slot already knows the body. Otherwise the search climbs from the
    // own object upward, so the nearest live body wins.
    if (slot_ && slot_->placed) return slot_->body ? slot_->body->rb : nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isLive()) return rb;
    return nullptr;
}

int Collider::layer() const { return gameObject().layer(); }
const std::string& Collider::tag() const { return gameObject().tag(); }
bool Collider::compareTag(std::string_view t) const { return gameObject().compareTag(t); }

}  // namespace engine
