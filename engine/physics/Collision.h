#pragma once
// What a contact hook learns about the other side of a touch (OnCollisionEnter / OnCollisionExit).
// Reports are made after the physics step, never inside the physics library's callbacks.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point of a touch, in world space.
struct ContactPoint {
    Vec3 point{0, 0, 0};
    /// Unit normal pointing from the other collider toward the receiving one (the way it is pushed out).
    Vec3 normal{0, 1, 0};
    /// Distance between the two surfaces at this point; negative while they overlap (units).
    float separation = 0;
};

/// The other side of a touch, as seen by the behaviours of one side.
struct Collision {
    Collider* collider = nullptr;      ///< the other collider (the one that was hit)
    GameObject* gameObject = nullptr;  ///< the other collider's object
    /// The other side's rigid body's transform when it has a body, else the other collider's own
    /// transform (for a collider on a child of a body this is the body's object, not the child).
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;    ///< the other side's body, or nullptr for a static collider
    /// The touching points (empty on exit).
    std::vector<ContactPoint> contacts;
    /// The other side's body velocity minus this side's, at the start of the step (units per second;
    /// a static collider counts as standing still).
    Vec3 relativeVelocity{0, 0, 0};
};

}  // namespace engine
