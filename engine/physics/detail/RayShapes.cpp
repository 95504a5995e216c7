/*
 * Solves in closed form where a ray enters a box, sphere or capsule. The ray is first moved into
 * the shape's own space, where the shape sits at the origin along the axes; the solver for its
 * kind yields a distance and a local normal, and the normal is then turned back into world space.
 * The capsule is solved as an endless cylinder plus two spheres, so it reuses the sphere solver.
 * The solvers count on a unit direction, and they write their results only on a hit.
 */
#include "engine/physics/detail/RayShapes.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

namespace {

constexpr btScalar kParallel = btScalar(1e-12);  // a direction component this small runs along a slab

/// Ray (local space) against a box of half extents `h` centred at the origin.
bool rayBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar maxT, btScalar& t, btVector3& n) {
    // The ray is inside the box between the last slab it enters and the first it leaves.
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Dividing by such a component would blow up. A ray running along a slab either misses the
        // box outright or is not limited by that slab.
        if (std::fabs(d[i]) < kParallel) {
            if (std::fabs(o[i]) > h[i]) return false;
            continue;
        }
        btScalar a = (-h[i] - o[i]) / d[i], b = (h[i] - o[i]) / d[i];
        btScalar nearSide = std::fmin(a, b), farSide = std::fmax(a, b);
        // The slab entered last holds the face that is hit, and its normal opposes the ray. From
        // (-5, 0, 0) along +x at a box of half extent 1, the x slab gives 4 and 6, so enter is 4
        // and the normal -x.
        if (nearSide > enter) {
            enter = nearSide;
            axis = i;
            sign = d[i] > 0 ? btScalar(-1) : btScalar(1);
        }
        leave = std::fmin(leave, farSide);
    }
    // A negative `enter` means the ray starts inside the box or has it behind.
    if (axis < 0 || enter > leave || enter < 0 || enter > maxT) return false;
    t = enter;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

/// Ray (local space) against a sphere of `radius` centred at `c`.
bool raySphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar radius, btScalar maxT, btScalar& t,
               btVector3& n) {
    btVector3 rel = o - c;
    btScalar b = rel.dot(d);
    // With d of unit length the hits solve t^2 + 2bt + q = 0. From 5 units away, straight at a
    // sphere of radius 1: b = -5, q = 24, disc = 1, and the nearer root is 4.
    btScalar q = rel.length2() - radius * radius;
    if (q <= 0) return false;  // starts inside
    btScalar disc = b * b - q;
    if (disc < 0) return false;
    btScalar hit = -b - std::sqrt(disc);
    if (hit < 0 || hit > maxT) return false;
    t = hit;
    n = (rel + d * hit) / radius;
    return true;
}

/// Ray (local space) against a capsule along `axis` (unit), cap centres at +-half, of `radius`.
bool rayCapsule(const btVector3& o, const btVector3& d, const btVector3& axis, btScalar half, btScalar radius,
                btScalar maxT, btScalar& t, btVector3& n) {
    bool found = false;
    // The side: an endless cylinder, kept between the caps.
    btVector3 oa = o - axis * o.dot(axis), da = d - axis * d.dot(axis);
    btScalar a = da.length2(), b = oa.dot(da), c = oa.length2() - radius * radius;
    // A ray along the axis never crosses the side, and one starting within the endless cylinder
    // can only enter through a cap, so both are left to the spheres below.
    if (a > kParallel && c > 0) {
        btScalar disc = b * b - a * c;
        if (disc >= 0) {
            btScalar hit = (-b - std::sqrt(disc)) / a;
            btScalar along = (o + d * hit).dot(axis);
            if (hit >= 0 && hit <= maxT && std::fabs(along) <= half) {
                t = hit;
                n = (oa + da * hit) / radius;
                found = true;
            }
        }
    }
    // The caps.
    for (btScalar end : {-half, half}) {
        btScalar hit;
        btVector3 normal;
        // Only the outer half of each sphere is capsule surface. The last test drops hits on the
        // half that lies within the cylinder, which a ray starting inside the capsule would
        // otherwise report.
        if (raySphere(o, d, axis * end, radius, found ? t : maxT, hit, normal) && (!found || hit < t) &&
            (o + d * hit - axis * end).dot(axis) * end >= 0) {
            t = hit;
            n = normal;
            found = true;
        }
    }
    return found;
}

}  // namespace

bool rayShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& origin,
              const btVector3& direction, float maxDistance, RayShapeHit& out) {
    // The pose only turns and moves, so lengths survive and the local t is also the world
    // distance. The direction is turned but not shifted.
    const btVector3 o = pose.invXform(origin);
    const btVector3 d = pose.getBasis().transpose() * direction;
    btScalar t = 0;
    btVector3 n;
    bool found = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            found = rayBox(o, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), maxDistance, t, n);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            found = raySphere(o, d, btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), maxDistance,
                              t, n);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 axis(0, 0, 0);
            axis[capsule.getUpAxis()] = 1;
            found = rayCapsule(o, d, axis, capsule.getHalfHeight(), capsule.getRadius(), maxDistance, t, n);
            break;
        }
        default: break;
    }
    if (!found) return false;
    btVector3 world = pose.getBasis() * n;
    out.distance = static_cast<float>(t);
    out.nx = world.x();
    out.ny = world.y();
    out.nz = world.z();
    return true;
}

}  // namespace engine::physics_detail
