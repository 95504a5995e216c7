/*
 * Lets game code query the physics world without holding an engine. Each function looks up the
 * engine that is current at the time of the call, gets its world, which is installed if there is
 * none yet, and passes the arguments on unchanged, so a query may come before any physics
 * component exists.
 */
#include "engine/physics/Queries.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, LayerMask mask, bool hitTriggers) {
    return PhysicsWorld::of(Engine::current()).raycast(origin, direction, maxDistance, hit, mask, hitTriggers);
}

bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                bool hitTriggers) {
    return PhysicsWorld::of(Engine::current())
        .sphereCast(origin, radius, direction, hit, maxDistance, mask, hitTriggers);
}

std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask, bool hitTriggers) {
    return PhysicsWorld::of(Engine::current()).overlapSphere(center, radius, mask, hitTriggers);
}

std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask, bool hitTriggers) {
    return PhysicsWorld::of(Engine::current()).overlapBox(center, halfExtents, rotation, mask, hitTriggers);
}

}  // namespace engine
