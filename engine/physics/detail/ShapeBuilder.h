#pragma once
// Internal to engine/physics: Bullet shapes for colliders, and the mass properties of a body made of
// several of them.
#include "engine/core/detail/EngineOnly.h"

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/Pose.h"

class btCollisionShape;

namespace engine::physics_detail {

/// A new Bullet shape for `shape` at world scale `scale` (the centre offset is not part of it).
btCollisionShape* makeShape(const ColliderShape& shape, const Vec3& scale);
/// Volume of that shape (cubic units).
float shapeVolume(const ColliderShape& shape, const Vec3& scale);
/// Half edge lengths, along the object's own axes, of the box that holds that shape.
Vec3 shapeHalfExtents(const ColliderShape& shape, const Vec3& scale);

struct MassPart {
    const btCollisionShape* shape = nullptr;
    Pose pose;          ///< relative to the body's object
    float volume = 0;
};

struct MassFrame {
    Pose frame;                      ///< centre of mass and principal axes, in object space
    Vec3 inertia{1, 1, 1};           ///< diagonal inertia along the principal axes (kg units^2)
    Vec3 autoCenterOfMass{0, 0, 0};  ///< the volume-weighted centre of the parts
};

/// Mass properties of a body of `mass` made of `parts` of uniform density; the centre of mass is
/// `centerOfMass` when given. A body without parts has the inertia of a unit cube.
MassFrame massFrame(const std::vector<MassPart>& parts, float mass, const Vec3* centerOfMass);

}  // namespace engine::physics_detail
