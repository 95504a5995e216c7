#pragma once
// The records a time body keeps, one per physics step: a traffic car's pose, and the van's pose with
// its body's motion (so that it can drive on from the rewound moment). Plain values, world space,
// made once and never changed.
#include "engine/core/Math.h"

/// A traffic car at one physics step.
struct PointInTime {
    engine::Vec3 position{0, 0, 0};               // the transform's world position
    engine::Quat rotation = engine::identityRotation();  // the transform's world rotation

    PointInTime() = default;
    PointInTime(const engine::Vec3& position, const engine::Quat& rotation) : position(position), rotation(rotation) {}
};

/// The van at one physics step.
struct PointInTimePhys {
    engine::Vec3 position{0, 0, 0};               // the transform's world position
    engine::Quat rotation = engine::identityRotation();  // the transform's world rotation
    engine::Vec3 velocity{0, 0, 0};               // the body's velocity, units per second
    engine::Vec3 angularVelocity{0, 0, 0};        // the body's angular velocity, radians per second

    PointInTimePhys() = default;
    PointInTimePhys(const engine::Vec3& position, const engine::Quat& rotation, const engine::Vec3& velocity,
                    const engine::Vec3& angularVelocity)
        : position(position), rotation(rotation), velocity(velocity), angularVelocity(angularVelocity) {}
};
