/*
 * Describes a sphere to the collider base class, from a radius that is loaded from content or set
 * at run time.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void SphereCollider::describe(Fields<SphereCollider>& f) {
    describeCollider(f);
    f.field("radius", &SphereCollider::radius_);
}

void SphereCollider::setRadius(float r) {
    // Zero is allowed; a refused value leaves the old radius and shape alone.
    if (!std::isfinite(r) || r < 0) {
        logWarn("physics: object '{}': sphere radius {} refused", name(), r);
        return;
    }
    radius_ = r;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

}  // namespace engine
