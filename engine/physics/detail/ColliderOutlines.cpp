// Line outlines of the colliders for the renderer's debug view. Drawn from the transforms, the same
// poses the world reads before each step.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

namespace {

using Line = std::function<void(const Vec3&, const Vec3&)>;
using physics_detail::Pose;

// Chords in a full circle, 22.5 degrees apiece. Keep it even: the capsule's half circles take half
// as many, so their chords have the same length as those of its rings.
constexpr int kRingSegments = 16;
constexpr float kTau = 6.28318530717958647692f;

/// A circle of `radius` around `center` in the plane of unit axes u and v (segments from angle a0 to a1).
void arc(const Pose& p, const Vec3& center, const Vec3& u, const Vec3& v, float radius, float a0, float a1,
         int segments, const Line& line) {
    // The pose carries no scale, so the radius has to arrive already scaled to world units.
    Vec3 prev = p.apply(center + (u * std::cos(a0) + v * std::sin(a0)) * radius);
    for (int i = 1; i <= segments; ++i) {
        float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        Vec3 next = p.apply(center + (u * std::cos(a) + v * std::sin(a)) * radius);
        line(prev, next);
        prev = next;
    }
}

void box(const Pose& p, const Vec3& half, const Line& line) {
    Vec3 c[8];
    // The bits of a corner's number choose its signs: bit 0 for x, bit 1 for y, bit 2 for z.
    // Corner 5 (binary 101) is at +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        c[i] = p.apply(Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z));
    // An edge joins two corners that differ in one bit. Drawing it only from the corner where that
    // bit is clear gives the 12 edges once: corner 0 leads to 1, 2 and 4, corner 7 starts none.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) line(c[i], c[i | bit]);
}

void sphere(const Pose& p, float r, const Line& line) {
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    arc(p, Vec3(0), x, y, r, 0, kTau, kRingSegments, line);
    arc(p, Vec3(0), y, z, r, 0, kTau, kRingSegments, line);
    arc(p, Vec3(0), z, x, r, 0, kTau, kRingSegments, line);
}

// `cylinder` is the distance between the cap centres, not the full height; at 0 the outline closes
// up into a sphere's.
void capsule(const Pose& p, int axis, float r, float cylinder, const Line& line) {
    Vec3 along(0), u(0), v(0);
    along[axis] = 1;
    u[(axis + 1) % 3] = 1;
    v[(axis + 2) % 3] = 1;
    Vec3 top = along * (cylinder * 0.5f), bottom = -top;
    arc(p, top, u, v, r, 0, kTau, kRingSegments, line);
    arc(p, bottom, u, v, r, 0, kTau, kRingSegments, line);
    for (const Vec3& side : {u, -u, v, -v}) line(p.apply(top + side * r), p.apply(bottom + side * r));
    const float half = kTau / 2;
    // Half a turn from u through `along` to -u makes a dome. The bottom pair sweeps through -along
    // instead, so that its domes bulge outward too.
    arc(p, top, u, along, r, 0, half, kRingSegments / 2, line);
    arc(p, top, v, along, r, 0, half, kRingSegments / 2, line);
    arc(p, bottom, u, -along, r, 0, half, kRingSegments / 2, line);
    arc(p, bottom, v, -along, r, 0, half, kRingSegments / 2, line);
}

}  // namespace

void PhysicsWorld::forEachColliderOutline(const std::function<void(const Vec3& a, const Vec3& b)>& line) const {
    for (const auto& slot : state_->colliders) {
        const Collider& c = *slot->collider;
        Pose p = physics_detail::colliderWorldPose(c);
        if (!physics_detail::finite(p)) continue;
        Vec3 s = glm::abs(c.transform().lossyScale());
        ColliderShape shape = c.shape();
        switch (shape.kind) {
            case ColliderShape::Kind::Box: box(p, glm::abs(shape.size) * s * 0.5f, line); break;
            // A sphere stays round under uneven scale by taking the largest factor, as makeShape
            // does: radius 0.5 at scale (1, 3, 2) is drawn with 1.5.
            case ColliderShape::Kind::Sphere: sphere(p, std::fabs(shape.radius) * std::max({s.x, s.y, s.z}), line); break;
            case ColliderShape::Kind::Capsule: {
                int axis = std::clamp(shape.direction, 0, 2);
                float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
                float r = std::fabs(shape.radius) * across;
                // The caps are part of the height: height 2 and radius 0.5 at scale 1 leave a
                // cylinder of 1. A height below the two radii gives 0 rather than a negative
                // length.
                capsule(p, axis, r, std::max(0.0f, shape.height * s[axis] - 2 * r), line);
                break;
            }
        }
    }
}

}  // namespace engine
