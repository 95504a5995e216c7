#include "engine/physics/detail/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

// Bullet's btBoxShape::getPlane, emitted here for the padded box, trips a false uninitialised warning.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <btBulletCollisionCommon.h>
#pragma GCC diagnostic pop

#include "engine/physics/detail/BulletConvert.h"

namespace engine::physics_detail {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kMinExtent = 1e-3f;  // a zero-sized shape is refused by Bullet; keep a sliver

float positive(float v) { return std::max(std::fabs(v), kMinExtent); }

// Every shape reports its bounds with a little slack. Bullet tests a body's colliders (the children of
// its compound shape) against others by their exact bounds first, so a wheel lying exactly on the road
// would lose its contact whenever rounding lifted it by a hair; with the slack it keeps it. Contacts
// themselves still come from the exact shapes.
constexpr btScalar kBoundsSlack = 0.02f;

// Bullet rounds a box's edges by its margin (0.04 by default). A thin one keeps them square where a
// body meets them: a kerb, a car's corner, the end of the road. (The joins between boxes laid side by
// side are made flat in WorldSeams.cpp, whatever the margin.)
constexpr float kBoxMargin = 0.001f;

template <class Shape> class Padded final : public Shape {
public:
    using Shape::Shape;
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        Shape::getAabb(t, aabbMin, aabbMax);
        const btVector3 slack(kBoundsSlack, kBoundsSlack, kBoundsSlack);
        aabbMin -= slack;
        aabbMax += slack;
    }
};

struct Scaled {
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    float cylinder = 0;  // capsule: distance between the cap centres
};

Scaled scaled(const ColliderShape& s, const Vec3& scale) {
    Vec3 a = glm::abs(scale);
    Scaled out;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            out.halfExtents = Vec3(positive(s.size.x * a.x), positive(s.size.y * a.y), positive(s.size.z * a.z)) * 0.5f;
            break;
        case ColliderShape::Kind::Sphere:
            out.radius = positive(s.radius * std::max({a.x, a.y, a.z}));
            break;
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            float across = 0, along = a[axis];
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, a[i]);
            out.radius = positive(s.radius * across);
            out.cylinder = std::max(0.0f, s.height * along - 2 * out.radius);
            break;
        }
    }
    return out;
}
}  // namespace

btCollisionShape* makeShape(const ColliderShape& s, const Vec3& scale) {
    Scaled d = scaled(s, scale);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            auto* box = new Padded<btBoxShape>(toBt(d.halfExtents));
            float smallest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
            box->setMargin(std::min(kBoxMargin, 0.5f * smallest));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return new Padded<btSphereShape>(d.radius);
        case ColliderShape::Kind::Capsule:
            switch (std::clamp(s.direction, 0, 2)) {
                case 0: return new Padded<btCapsuleShapeX>(d.radius, d.cylinder);
                case 2: return new Padded<btCapsuleShapeZ>(d.radius, d.cylinder);
                default: return new Padded<btCapsuleShape>(d.radius, d.cylinder);
            }
    }
    return new Padded<btSphereShape>(d.radius);
}

Vec3 shapeHalfExtents(const ColliderShape& s, const Vec3& scale) {
    Scaled d = scaled(s, scale);
    switch (s.kind) {
        case ColliderShape::Kind::Box: return d.halfExtents;
        case ColliderShape::Kind::Sphere: return Vec3(d.radius);
        case ColliderShape::Kind::Capsule: {
            Vec3 half(d.radius);
            half[std::clamp(s.direction, 0, 2)] += d.cylinder * 0.5f;
            return half;
        }
    }
    return Vec3(d.radius);
}

float shapeVolume(const ColliderShape& s, const Vec3& scale) {
    Scaled d = scaled(s, scale);
    switch (s.kind) {
        case ColliderShape::Kind::Box: return 8 * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
        case ColliderShape::Kind::Sphere: return 4.0f / 3.0f * kPi * d.radius * d.radius * d.radius;
        case ColliderShape::Kind::Capsule:
            return kPi * d.radius * d.radius * d.cylinder + 4.0f / 3.0f * kPi * d.radius * d.radius * d.radius;
    }
    return 0;
}

MassFrame massFrame(const std::vector<MassPart>& parts, float mass, const Vec3* centerOfMass) {
    MassFrame out;
    float total = 0;
    Vec3 weighted(0);
    for (const MassPart& p : parts) {
        total += p.volume;
        weighted += p.pose.position * p.volume;
    }
    out.autoCenterOfMass = total > 0 ? weighted / total : Vec3(0);
    Vec3 com = centerOfMass ? *centerOfMass : out.autoCenterOfMass;
    if (total <= 0) {
        out.frame = {com, identityRotation()};
        out.inertia = Vec3(mass / 6.0f);
        return out;
    }
    // Inertia tensor about the centre of mass: each part's own inertia turned into the body's axes,
    // plus its mass at its distance (parallel axes).
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const MassPart& p : parts) {
        float m = mass * p.volume / total;
        btVector3 own;
        p.shape->calculateLocalInertia(m, own);
        btMatrix3x3 r(toBt(p.pose.rotation));
        btMatrix3x3 local(own.x(), 0, 0, 0, own.y(), 0, 0, 0, own.z());
        btMatrix3x3 turned = r * local * r.transpose();
        btVector3 d = toBt(p.pose.position - com);
        btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),
                          -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),
                          -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
        for (int i = 0; i < 3; ++i) tensor[i] += turned[i] + shift[i] * m;
    }
    btMatrix3x3 axes;
    axes.setIdentity();
    tensor.diagonalize(axes, btScalar(1e-5), 20);
    btQuaternion q;
    axes.getRotation(q);
    out.frame = {com, glm::normalize(toQuat(q))};
    out.inertia = Vec3(std::max(tensor[0][0], 1e-6f), std::max(tensor[1][1], 1e-6f), std::max(tensor[2][2], 1e-6f));
    return out;
}

}  // namespace engine::physics_detail
