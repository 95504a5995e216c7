/*
 * Holds a box's edge lengths as a serialized field and hands them, with the shared centre, to the
 * physics world as a ColliderShape.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/Pose.h"

namespace engine {

void BoxCollider::describe(Fields<BoxCollider>& f) {
    describeCollider(f);
    f.field("size", &BoxCollider::size_);
}

void BoxCollider::setSize(const Vec3& s) {
    if (!physics_detail::finite(s)) {
        logWarn("physics: object '{}': box size ({}, {}, {}) refused", name(), s.x, s.y, s.z);
        return;
    }
    size_ = s;
    // Tells the world, if there is one yet, that its shape is outdated.
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

}  // namespace engine
