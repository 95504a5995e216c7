#pragma once
// Internal to engine/physics: where a ray first enters one collider's shape, solved exactly.
//
// Bullet casts rays at convex shapes by iterating toward them, to a tolerance that does not shrink
// with the shape: against a box hundreds of units long the hit comes out a tenth of a unit off, or
// not at all. Our colliders are boxes, spheres and capsules, whose hits have closed forms.
#include "engine/core/detail/EngineOnly.h"

class btCollisionShape;
class btTransform;
class btVector3;

namespace engine::physics_detail {

struct RayShapeHit {
    float distance = 0;  ///< along the ray's unit direction from its origin (units)
    float nx = 0, ny = 1, nz = 0;  ///< the surface normal there, world space, unit length
};

/// The first point where the ray from `origin` along the unit `direction` enters `shape` (a box,
/// sphere or capsule placed at `pose`, world space) within `maxDistance`. A ray that starts inside
/// the shape does not hit it; other shapes are never hit.
bool rayShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& origin,
              const btVector3& direction, float maxDistance, RayShapeHit& hit);

}  // namespace engine::physics_detail
