#pragma once
// Questions to the physics world of the running engine: ray casts, sphere casts and overlaps.
//
// Every query:
//   - sees the scene as it is now: colliders added, moved or switched off since the last physics
//     step are taken into account first;
//   - keeps only colliders on a layer in `mask` (all 32 layers by default);
//   - skips trigger colliders unless `hitTriggers` is set. The default is off, so trigger volumes
//     (the eraser, car turners, peeps' pickup volumes, park zones) never block a look-ahead, a
//     slot test or a ray that looks for the ground; cars' own colliders are solid and always count;
//   - ignores colliders that already contain the start of a ray or overlap a sphere at the start of
//     a sphere cast (a car's look-ahead starting inside its own car finds the car ahead, not itself).
// Directions need not be unit length; distances are in world units.
#include <vector>

#include "engine/content/FieldTable.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0, 0, 0};       ///< where the ray (or the swept sphere's surface) met the collider
    Vec3 normal{0, 1, 0};      ///< the collider's surface normal there, unit length
    float distance = 0;        ///< along the direction: to the point (ray) or the sphere's centre (sphere cast)
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;   ///< the collider's body, or nullptr for a static collider
    Transform* transform = nullptr;   ///< the body's transform when it has one, else the collider's
};

/// The first collider along the ray from `origin` within `maxDistance`. Hits are solved exactly for
/// boxes, spheres and capsules: the distance is right to float precision however large the collider
/// (a road hundreds of units long is met at its top).
bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
             LayerMask mask = LayerMask::all(), bool hitTriggers = false);

/// The first collider a sphere of `radius` meets when moved from `origin` along `direction` by up to
/// `maxDistance`.
bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                LayerMask mask = LayerMask::all(), bool hitTriggers = false);

/// Every collider touching or inside the sphere, each once, in the order they entered the world.
std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = LayerMask::all(),
                                     bool hitTriggers = false);

/// Every collider touching or inside the box with half edge lengths `halfExtents` around `center`,
/// turned by `rotation`, each once, in the order they entered the world. A sweeping volume asks with
/// the whole span it crossed (the road eraser behind the vehicle).
std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = identityRotation(),
                                  LayerMask mask = LayerMask::all(), bool hitTriggers = false);

}  // namespace engine
