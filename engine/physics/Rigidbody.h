#pragma once
// A rigid body: makes its object (and the colliders on it and on its children, down to the next
// body) move under the physics world.
//
// Who owns the pose:
//   - dynamic: the solver. After each physics step the body's pose is written into the transform.
//     Moving the transform yourself teleports the body (its velocity is kept).
//   - kinematic: the transform. The body follows it at the next step and pushes dynamic bodies,
//     but gravity, forces and contacts do not move it.
// setPosition / setRotation teleport the body at once; a dynamic body's transform shows the new
// pose after the next physics step, a kinematic body's at once.
//
// Units: mass in kilograms, velocities in units per second (world space), angular velocity in
// radians per second (world axes), positions in world units, centre of mass in the body's local axes.
//
// Drag, applied every physics step of dt scaled seconds (before gravity and contacts):
//     v *= 1 / (1 + drag * dt)          w *= 1 / (1 + angularDrag * dt)
// so a drag of 5 keeps 0.9 % of the speed after one second at 0.02 s steps, which reads as stopped.
//
// Bad values (NaN or infinite positions, rotations, velocities, forces; a mass or drag below zero)
// are refused where they come in, with one log line naming the object; the body keeps its last
// good state. Reading a body that is not in the world (its object inactive) gives zeros and the
// transform's pose.
#include <optional>

#include "engine/content/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/OptionalField.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodySlot;
class WorldState;
}  // namespace physics_detail

class Rigidbody : public Component {
    // --- Serialized fields ----------------------------------------------------------------------
    float mass_ = 1;                     ///< "mass" (kg), above 0
    float drag_ = 0;                     ///< "drag": linear drag (see the formula above)
    float angularDrag_ = 0.05f;          ///< "angularDrag"
    bool useGravity_ = true;             ///< "useGravity"
    bool isKinematic_ = false;           ///< "isKinematic"
    std::optional<Vec3> centerOfMass_;   ///< "centerOfMass" (body-local); unset: computed from the colliders

public:
    static void describe(Fields<Rigidbody>& f);
    ~Rigidbody() override;

protected:
    // --- Hooks ----------------------------------------------------------------------------------
    void onLive() override;
    void onUnlive() override;

public:
    // --- Commands -------------------------------------------------------------------------------
    float mass() const { return mass_; }
    void setMass(float kg);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);

    /// Kinematic on: the body stops at once and from then on follows its transform. Off: the solver
    /// takes it back from where its transform is, at rest; set a velocity afterwards if it should move.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);

    /// World-space velocity (units per second) and angular velocity (radians per second). Setting
    /// them on a kinematic body does nothing.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);

    /// Centre of mass in the body's local axes, relative to its object's origin (world units). Until
    /// it is set it is computed from the solid colliders (uniform density) and can be read.
    Vec3 centerOfMass() const;
    void setCenterOfMass(const Vec3& local);
    /// Back to the centre of mass computed from the colliders.
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    /// The pose of the body's object (not of its centre of mass), world space.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);

    /// Forces and torques in world space; see ForceMode.h for what each mode does.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    /// A dynamic body at rest for a while sleeps until something touches it or a command moves it.
    bool isSleeping() const;
    void wakeUp();

private:
    friend class physics_detail::WorldState;
    physics_detail::BodySlot* prepared() const;
    bool refuse(const Vec3& v, const char* what) const;

    physics_detail::BodySlot* slot_ = nullptr;  // while the body is in the world
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
