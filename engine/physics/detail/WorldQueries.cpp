// Ray casts, sphere casts and overlap tests against the world (see Queries.h for the rules).
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/RayShapes.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics_detail {

namespace {

constexpr float kFarthest = 1e6f;     // an endless query stops here (units)
constexpr float kPointRadius = 1e-3f;  // the probe that finds colliders containing a ray's start

/// Which colliders a query keeps.
struct QueryFilter {
    LayerMask mask;
    bool hitTriggers = false;
    // Borrowed, and null when nothing is skipped. The list has to outlive each use of the filter,
    // as atStart does for the sweep in sphereCast().
    const std::vector<ColliderSlot*>* skip = nullptr;

    // Judges one collider slot. Null is turned away first, so the result of a slot lookup can be
    // passed straight in, and whoever gets a yes may use the slot's collider without another null
    // check.
    bool accepts(const ColliderSlot* s) const {
        if (!s || !s->collider || !s->placed) return false;
        const Collider& c = *s->collider;
        if (!c.isLive() || !c.enabled() || c.gameObject().isDestroying()) return false;
        if (!mask.contains(c.gameObject().layer())) return false;
        if (s->trigger && !hitTriggers) return false;
        return !skip || std::find(skip->begin(), skip->end(), s) == skip->end();
    }
    /// A first cut per Bullet object; a body's colliders are judged one by one later.
    bool acceptsObject(const btBroadphaseProxy* proxy) const {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* owner = static_cast<const ObjectOwner*>(o->getUserPointer());
        if (!owner) return false;
        // A body's object names no single collider in its owner, so it passes here whatever its
        // layers are; only a standalone collider can be turned down this early.
        return !owner->collider || accepts(owner->collider);
    }
};

// For a compound shape Bullet puts the child's index into m_triangleIndex. Without shape info
// there is no child, and -1 is what slotOf() is given for a standalone object, in raycast() too.
int childIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

/// The Bullet objects whose bounds a ray crosses and that the filter's first cut keeps.
struct RayCandidates final : btBroadphaseRayCallback {
    const QueryFilter* filter = nullptr;
    std::vector<const btCollisionObject*>* found = nullptr;

    // Fills the fields that the broadphase reads while walking its tree. The two points must
    // differ, since the direction is normalized. A ray 50 units long toward -z gets the inverses
    // (large, large, -1), the signs (0, 0, 1) and a length of 50.
    RayCandidates(const btVector3& from, const btVector3& to) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to an axis has a zero here; the large number stands in for the
            // division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    // Only collects. Objects arrive in the order of the broadphase's tree, not by distance, so the
    // first one found says nothing about the nearest hit.
    bool process(const btBroadphaseProxy* proxy) override {
        if (filter->acceptsObject(proxy)) found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    ColliderSlot* hit = nullptr;
    btVector3 point, normal;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.acceptsObject(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderSlot* s = slotOf(r.m_hitCollisionObject, childIndex(r.m_localShapeInfo));
        // Returning the old fraction leaves the sweep's length as it was, so a collider the filter
        // refuses doesn't hide the ones behind it. Of two hits at the same fraction the one
        // reported first stays.
        if (!filter.accepts(s) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = s;
        point = r.m_hitPointLocal;  // world space, despite the name
        // Bullet may give the normal in the hit object's own space; then the object's rotation
        // turns it into world space.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct Overlaps final : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<ColliderSlot*>* found = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.acceptsObject(proxy); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // The probe can come as either side of the pair, so the other side is found by comparing
        // objects.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        // The wrapper carries the leaf shape: a body's child, or the standalone shape.
        auto* s = static_cast<ColliderSlot*>(other->getCollisionShape()->getUserPointer());
        // One collider can give several contact points, hence the search before it is added.
        if (filter.accepts(s) && std::find(found->begin(), found->end(), s) == found->end()) found->push_back(s);
        return 0;
    }
};

// Expects a slot that passed QueryFilter::accepts(), because the collider is used without a check.
// For a collider that belongs to a body, the transform reported is the body's, not the collider's
// own. A normal of zero length becomes straight up instead of being divided by zero.
void fill(RaycastHit& hit, ColliderSlot& s, const Vec3& point, const btVector3& normal, float distance) {
    hit.point = point;
    Vec3 n = toVec3(normal);
    float len = glm::length(n);
    hit.normal = len > 0 ? n / len : Vec3(0, 1, 0);
    hit.distance = distance;
    hit.collider = s.collider;
    hit.rigidbody = s.collider->attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &s.collider->transform();
}

// Normalizes in place, so that distances along the direction are world units: (0, 0, 5) becomes
// (0, 0, 1), and a maximum of 10 reaches 10 units, not 50.
bool usableDirection(Vec3& dir) {
    if (!finite(dir)) return false;
    float len = glm::length(dir);
    if (!(len > 1e-9f)) return false;
    dir /= len;
    return true;
}

// Only an infinite distance gets here as a non-finite one: the callers' test !(maxDistance > 0)
// has already turned NaN away. A finite distance is kept, even above kFarthest.
float reach(float maxDistance) { return std::isfinite(maxDistance) ? maxDistance : kFarthest; }

/// Colliders touching a probe shape at `pose`, in serial order.
std::vector<ColliderSlot*> touchingShape(btCollisionWorld& world, btCollisionShape& shape, const btTransform& pose,
                                         const QueryFilter& filter) {
    // The probe lives on the stack and is never added to the world; it borrows the caller's shape
    // for this one test.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    std::vector<ColliderSlot*> found;
    Overlaps cb;
    cb.filter = filter;
    cb.probe = &probe;
    cb.found = &found;
    world.contactTest(&probe, cb);
    // Contacts come in Bullet's order; sorting by serial makes the result follow the order in
    // which the colliders were added.
    std::sort(found.begin(), found.end(), [](const ColliderSlot* a, const ColliderSlot* b) { return a->serial < b->serial; });
    return found;
}

/// Colliders touching a sphere (queries and their start probes), in serial order.
std::vector<ColliderSlot*> touchingSphere(btCollisionWorld& world, const Vec3& center, float radius,
                                          const QueryFilter& filter) {
    btSphereShape sphere(radius);
    return touchingShape(world, sphere, btTransform(btQuaternion::getIdentity(), toBt(center)), filter);
}

}  // namespace

bool WorldState::raycast(Vec3 origin, Vec3 dir, float maxDistance, RaycastHit& hit, LayerMask mask, bool hitTriggers) {
    // Written as !(maxDistance > 0) so that NaN fails along with zero and negative distances.
    if (!finite(origin) || !usableDirection(dir) || !(maxDistance > 0)) return false;
    float distance = reach(maxDistance);
    // Has to come before the world is read: adding or changing a collider only queues its slot,
    // and the filter refuses slots that aren't placed.
    syncFromScene();
    QueryFilter filter{mask, hitTriggers, nullptr};
    // Colliders that contain the start are ignored by consider() below, so a ray starting inside
    // one passes out of it without a hit.
    std::vector<ColliderSlot*> inside = touchingSphere(*world_, origin, kPointRadius, filter);
    // Exact hits against each collider the ray's bounds reach (RayShapes.h); the nearest counts, the
    // earlier collider on a tie.
    btVector3 from = toBt(origin), to = toBt(origin + dir * distance), unit = toBt(dir);
    std::vector<const btCollisionObject*> candidates;
    RayCandidates cb(from, to);
    cb.filter = &filter;
    cb.found = &candidates;
    broadphase_->rayTest(from, to, cb);
    ColliderSlot* best = nullptr;
    RayShapeHit nearest;
    // Each call looks no further than the nearest hit so far. The serial settles ties because
    // candidates come in no useful order: with serial 7 nearest at 4.0, a hit at 4.0 on serial 3
    // replaces it, one on serial 9 doesn't.
    auto consider = [&](ColliderSlot* s, const btCollisionShape& shape, const btTransform& pose) {
        if (!filter.accepts(s) || std::find(inside.begin(), inside.end(), s) != inside.end()) return;
        RayShapeHit h;
        if (!rayShape(shape, pose, from, unit, best ? nearest.distance : distance, h)) return;
        if (best && (h.distance > nearest.distance || (h.distance == nearest.distance && s->serial > best->serial)))
            return;
        best = s;
        nearest = h;
    };
    for (const btCollisionObject* o : candidates) {
        const btCollisionShape* shape = o->getCollisionShape();
        if (!shape->isCompound()) {
            consider(slotOf(o, -1), *shape, o->getWorldTransform());
            continue;
        }
        auto* compound = static_cast<const btCompoundShape*>(shape);
        // The child's index also finds its collider slot, and its world pose is the object's pose
        // times the child's local one.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            consider(slotOf(o, i), *compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i));
    }
    if (!best) return false;
    fill(hit, *best, origin + dir * nearest.distance, btVector3(nearest.nx, nearest.ny, nearest.nz), nearest.distance);
    return true;
}

bool WorldState::sphereCast(Vec3 origin, float radius, Vec3 dir, RaycastHit& hit, float maxDistance, LayerMask mask,
                            bool hitTriggers) {
    // A radius that is zero, negative or not finite turns the cast into a plain ray. This comes
    // first, so raycast() makes its own checks of the other arguments.
    if (!std::isfinite(radius) || !(radius > 0)) return raycast(origin, dir, maxDistance, hit, mask, hitTriggers);
    if (!finite(origin) || !usableDirection(dir) || !(maxDistance > 0)) return false;
    float distance = reach(maxDistance);
    syncFromScene();
    QueryFilter filter{mask, hitTriggers, nullptr};
    // Whatever the sphere already touches at the start is left out of the sweep, so a sphere
    // resting on the ground can be cast along it without hitting that ground at once.
    std::vector<ColliderSlot*> atStart = touchingSphere(*world_, origin, radius, filter);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * distance));
    ClosestSweep cb;
    cb.filter = filter;
    cb.filter.skip = &atStart;
    world_->convexSweepTest(&sphere, from, to, cb);
    if (!cb.hit) return false;
    // The distance is how far the sphere's centre travels, not how far the hit point lies from the
    // origin: a fraction of 0.25 on a cast of 40 units gives 10.
    fill(hit, *cb.hit, toVec3(cb.point), cb.normal, distance * cb.m_closestHitFraction);
    return true;
}

std::vector<Collider*> WorldState::overlapSphere(Vec3 center, float radius, LayerMask mask, bool hitTriggers) {
    std::vector<Collider*> out;
    // A radius of zero is allowed and becomes a test with the small point probe below; a negative
    // or non-finite one finds nothing.
    if (!finite(center) || !std::isfinite(radius) || radius < 0) return out;
    syncFromScene();
    for (ColliderSlot* s : touchingSphere(*world_, center, std::max(radius, kPointRadius), {mask, hitTriggers, nullptr}))
        out.push_back(s->collider);
    return out;
}

std::vector<Collider*> WorldState::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask,
                                             bool hitTriggers) {
    std::vector<Collider*> out;
    if (!finite(center) || !finite(halfExtents) || !finite(rotation)) return out;
    if (halfExtents.x < 0 || halfExtents.y < 0 || halfExtents.z < 0) return out;
    syncFromScene();
    // Raises each half extent on its own, so a flat or empty box still has some volume to test
    // with.
    Vec3 half = glm::max(halfExtents, Vec3(kPointRadius));
    btBoxShape box(toBt(half));
    // Bullet keeps its margin inside the box: a thin box gets a thinner margin, never an inside-out box.
    box.setMargin(std::min(box.getMargin(), std::min({half.x, half.y, half.z})));
    // A quaternion of almost no length can't be normalized, so it counts as no rotation.
    Quat turn = glm::length(rotation) > 1e-6f ? glm::normalize(rotation) : identityRotation();
    btTransform pose(toBt(turn), toBt(center));
    for (ColliderSlot* s : touchingShape(*world_, box, pose, {mask, hitTriggers, nullptr})) out.push_back(s->collider);
    return out;
}

}  // namespace engine::physics_detail
