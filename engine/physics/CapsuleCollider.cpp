/*
 * Keeps a capsule's radius, height and axis, and describes them to the physics world through
 * shape(). Each setter checks its value, stores it and then reports the change; a refused value
 * leaves the old one in place.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void CapsuleCollider::describe(Fields<CapsuleCollider>& f) {
    describeCollider(f);
    f.field("radius", &CapsuleCollider::radius_);
    f.field("height", &CapsuleCollider::height_);
    f.field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::setRadius(float r) {
    // The finite test is needed beside the sign test, as NaN < 0 is false.
    if (!std::isfinite(r) || r < 0) {
        logWarn("physics: object '{}': capsule radius {} refused", name(), r);
        return;
    }
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    if (!std::isfinite(h) || h < 0) {
        logWarn("physics: object '{}': capsule height {} refused", name(), h);
        return;
    }
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        logWarn("physics: object '{}': capsule direction {} refused (0, 1 or 2)", name(), axis);
        return;
    }
    direction_ = axis;
    shapeChanged();
}

// Values go out local and unscaled; worldBounds applies the object's scale.
ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace engine
