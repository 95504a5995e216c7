// Contacts at the joins between static boxes laid side by side (road segments end to end, a road and
// the pavement beside it).
//
// Bullet judges every box on its own. Where two boxes meet, the second box's end face is buried in
// the first, and the edge between its top and that end face lies in the middle of one flat surface;
// still a wheel coming up to the join touches that edge, and a body lying across the join can be
// pushed by the buried end face. Such a contact's normal tilts back or points along the road, and the
// solver answers it by throwing the body up into the air or stopping it dead.
//
// So every new contact point on a static box that lies near one of its edges is checked: a face the
// normal leaves through is buried when the point just outside it, beside the contact, lies inside
// another static box. The parts of the normal that leave through buried faces are dropped (if nothing
// is left, the nearest face that is not buried takes over), and the depth and both points are measured
// again against what is left of the box: its top, or a real edge. That is what the contact would have
// been with one box reaching across the join. Edges with nothing beside them (a kerb, a wall, the end
// of the road, a step more than kJoinTolerance high) keep Bullet's contact.
//
// Touches stay as the shapes are: a wheel just past the join still touches the first box while its
// edge is within touching distance (kTouchDistance), and is let go of once it is not.
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/WorldState.h"

namespace engine::physics_detail {

namespace {

// A contact this close to two faces of a box (units, beyond its depth) lies at one of its edges.
// Covers Bullet's rounding of box edges by their margin and a body sunk a little into the road.
constexpr btScalar kEdgeZone = 0.04f;
// Boxes this far apart, or out of level by this much, still make one surface (units).
constexpr btScalar kJoinTolerance = 0.02f;
// The separation given to a contact that is let go: far beyond any contact distance Bullet keeps, so
// it is dropped when its manifold is next refreshed, and no impulse comes of it before (units).
constexpr btScalar kLetGo = 1000;

bool solidStaticBox(const btCollisionObject* o) {
    if (!o || !(o->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT)) return false;
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    auto* owner = static_cast<const ObjectOwner*>(o->getUserPointer());
    return owner && owner->collider && !owner->trigger && !owner->body;
}

/// Finds a solid static box other than `except` that contains a point (world space).
struct BoxContaining final : btBroadphaseAabbCallback {
    btVector3 point;
    const btCollisionObject* except = nullptr;
    bool found = false;

    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (found || o == except || !solidStaticBox(o)) return true;
        btVector3 local = o->getWorldTransform().invXform(point);
        btVector3 h = static_cast<const btBoxShape*>(o->getCollisionShape())->getHalfExtentsWithMargin();
        found = std::fabs(local.x()) <= h.x() && std::fabs(local.y()) <= h.y() && std::fabs(local.z()) <= h.z();
        return !found;
    }
};

/// The point of the other collider deepest toward the box along `n` (world space, out of the box),
/// near the contact (`onOther` on the other collider, `onBox` on the box).
btVector3 deepestPoint(const btCollisionObjectWrapper* other, const btVector3& onOther, const btVector3& onBox,
                       const btVector3& n) {
    const btCollisionShape* shape = other->getCollisionShape();
    const btTransform& t = other->getWorldTransform();
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return t.getOrigin() - n * static_cast<const btSphereShape*>(shape)->getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            // A swept sphere: the sphere on its axis nearest the contact.
            auto* capsule = static_cast<const btCapsuleShape*>(shape);
            btVector3 axis = t.getBasis().getColumn(capsule->getUpAxis());
            btScalar along = std::clamp((onBox - t.getOrigin()).dot(axis), -capsule->getHalfHeight(),
                                        capsule->getHalfHeight());
            return t.getOrigin() + axis * along - n * capsule->getRadius();
        }
        default: {
            // A box or another convex shape: the contact point moved along n down to the shape's depth.
            if (!shape->isConvex()) return onOther;
            auto* convex = static_cast<const btConvexShape*>(shape);
            btVector3 support = t(convex->localGetSupportingVertex(t.getBasis().transpose() * -n));
            return onOther + n * (support - onOther).dot(n);
        }
    }
}

}  // namespace

bool WorldState::insideOtherStaticBox(const btVector3& point, const btCollisionObject* except) const {
    BoxContaining cb;
    cb.point = point;
    cb.except = except;
    const btVector3 probe(1e-4f, 1e-4f, 1e-4f);
    broadphase_->aabbTest(point - probe, point + probe, cb);
    return cb.found;
}

void WorldState::smoothSeam(btManifoldPoint& cp, const btCollisionObjectWrapper* w0,
                            const btCollisionObjectWrapper* w1) const {
    // m_normalWorldOnB points from B (w1) toward A (w0).
    const bool boxIsB = solidStaticBox(w1->getCollisionObject());
    const btCollisionObjectWrapper* boxSide = boxIsB ? w1 : w0;
    const btCollisionObjectWrapper* other = boxIsB ? w0 : w1;
    if (!boxIsB && !solidStaticBox(w0->getCollisionObject())) return;
    if (other->getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return;

    const btTransform& tb = boxSide->getWorldTransform();
    const btMatrix3x3& basis = tb.getBasis();
    const btVector3 h = static_cast<const btBoxShape*>(boxSide->getCollisionShape())->getHalfExtentsWithMargin();
    const btVector3 onBox = boxIsB ? cp.m_positionWorldOnB : cp.m_positionWorldOnA;
    const btVector3 onOther = boxIsB ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
    const btVector3 q = tb.invXform(onBox);                                          // box space
    const btVector3 m = basis.transpose() * (boxIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);  // out of the box

    // The faces the contact lies at (+1 or -1 on each axis, 0 for none); only edges and corners matter.
    const btScalar zone = kEdgeZone + std::max(btScalar(0), -cp.getDistance());
    int side[3] = {0, 0, 0};
    int faces = 0;
    for (int i = 0; i < 3; ++i) {
        if (q[i] >= h[i] - zone) side[i] = 1;
        else if (q[i] <= -h[i] + zone) side[i] = -1;
        faces += side[i] != 0;
    }
    if (faces < 2) return;

    // A face is buried when the point just outside it, beside the contact, is inside another box.
    auto buried = [&](int axis) {
        btVector3 probe;
        for (int j = 0; j < 3; ++j) {
            btScalar inner = std::max(btScalar(0), h[j] - kJoinTolerance);
            if (j == axis) probe[j] = side[j] * (h[j] + kJoinTolerance);
            else if (side[j] != 0) probe[j] = side[j] * inner;
            else probe[j] = std::clamp(q[j], -inner, inner);
        }
        return insideOtherStaticBox(tb(probe), boxSide->getCollisionObject());
    };
    btVector3 kept = m;
    bool changed = false;
    bool isBuried[3] = {false, false, false};
    for (int i = 0; i < 3; ++i)
        if (side[i] != 0 && m[i] * side[i] > 0 && buried(i)) {
            isBuried[i] = true;
            kept[i] = 0;
            changed = true;
        }
    if (!changed) return;
    if (kept.length2() < btScalar(1e-6)) {
        // The normal left through buried faces only (a body lying across the join, pushed along the
        // road): the nearest face at the contact that is not buried takes over.
        int best = -1;
        btScalar nearest = 0;
        for (int i = 0; i < 3; ++i) {
            if (side[i] == 0 || isBuried[i] || (m[i] * side[i] <= 0 && buried(i))) continue;
            btScalar gap = h[i] - side[i] * q[i];
            if (best < 0 || gap < nearest) best = i, nearest = gap;
        }
        if (best < 0) return;  // inside a block of boxes: nothing better to offer
        kept = btVector3(0, 0, 0);
        kept[best] = static_cast<btScalar>(side[best]);
    }
    kept.normalize();

    // Measured again: the other collider's deepest point toward the box, and its height above the
    // plane that touches what is left of the box (its top, or a real edge) along the new normal.
    const btVector3 n = basis * kept;
    const btVector3 deepest = deepestPoint(other, onOther, onBox, n);
    const btScalar plane = std::fabs(kept.x()) * h.x() + std::fabs(kept.y()) * h.y() + std::fabs(kept.z()) * h.z();
    btScalar distance = tb.invXform(deepest).dot(kept) - plane;
    const btVector3 surface = deepest - n * distance;

    // Where that surface lies beyond a buried face, it is the neighbour's, which has a contact of its
    // own there. This one then only says whether the other collider still touches this box's edge:
    // when the edge is out of touch (Bullet's own distance), it is let go (moved out of reach, so
    // Bullet drops it at once), and a wheel rolling across the join leaves the first box as it would
    // leave one without a neighbour.
    if (cp.getDistance() >= kTouchDistance) {
        const btVector3 onSurface = tb.invXform(surface);
        for (int i = 0; i < 3; ++i)
            if (isBuried[i] && onSurface[i] * side[i] > h[i]) distance = kLetGo;
    }
    const btVector3 reach = surface + n * distance;

    const btTransform& otherObject = other->getCollisionObject()->getWorldTransform();
    const btTransform& boxObject = boxSide->getCollisionObject()->getWorldTransform();
    cp.m_distance1 = distance;
    if (boxIsB) {
        cp.m_normalWorldOnB = n;
        cp.m_positionWorldOnA = reach;
        cp.m_positionWorldOnB = surface;
        cp.m_localPointA = otherObject.invXform(reach);
        cp.m_localPointB = boxObject.invXform(surface);
    } else {
        cp.m_normalWorldOnB = -n;
        cp.m_positionWorldOnA = surface;
        cp.m_positionWorldOnB = reach;
        cp.m_localPointA = boxObject.invXform(surface);
        cp.m_localPointB = otherObject.invXform(reach);
    }
}

}  // namespace engine::physics_detail
