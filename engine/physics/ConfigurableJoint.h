#pragma once
// A configurable joint: ties its object's Rigidbody to another body (or to the world) with limits and
// springs per axis, like the seats of the tower on the vehicle's roof.
//
// The joint's axes are the body's own local axes at `anchor` (a point in the object's local space).
// When the joint is made (its first physics step, or after connectedBody changes) it takes the
// present poses as its rest pose: the connected side's anchor is where the anchor is at that moment,
// and every spring pulls back toward it.
//
// Per axis (x, y, z linear; x, y, z angular): Locked holds it, Limited lets it move within the limit
// (linearLimit units either way; angular x from lowAngularXLimit to highAngularXLimit degrees, y and z
// within +-angularYLimit / +-angularZLimit degrees, y at most 89), Free lets it go. Locks and limits are
// Bullet's generic 6-DoF spring constraint.
//
// A drive is a spring toward the rest pose along or about an axis that is not Locked: positionSpring in
// newtons per unit (or newton metres per radian), positionDamper in newton seconds per unit (absolute
// damping, not a ratio). Drives are integrated implicitly by the world before each step, so any
// stiffness is stable; a spring stiffer than the two bodies' inertia about the joint over dt^2 acts
// about as stiffly as that (a seat of 0.5 kg and 1 x 0.2 x 1 units: about 100 N m / rad at 0.02 s).
//
// The joint needs a Rigidbody on its own object. A connected body that is destroyed leaves the joint
// tied to the world where it stands.
#include <utility>
#include <vector>

#include "engine/content/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct JointSlot;
class WorldState;
}  // namespace physics_detail

enum class JointMotion { Locked, Limited, Free };
const std::vector<std::pair<JointMotion, const char*>>& enumNames(JointMotion);

/// A spring toward the rest pose along (or about) one axis.
struct JointDrive {
    float positionSpring = 0;
    float positionDamper = 0;
    static void describe(Fields<JointDrive>& f);
};

class ConfigurableJoint : public Component {
    // --- Serialized fields ----------------------------------------------------------------------
    Ref<Rigidbody> connectedBody_;              ///< "connectedBody"; empty: tied to the world
    Vec3 anchor_{0, 0, 0};                      ///< "anchor": object-local point
    JointMotion xMotion_ = JointMotion::Free;   ///< "xMotion"
    JointMotion yMotion_ = JointMotion::Free;   ///< "yMotion"
    JointMotion zMotion_ = JointMotion::Free;   ///< "zMotion"
    JointMotion angularXMotion_ = JointMotion::Free;  ///< "angularXMotion"
    JointMotion angularYMotion_ = JointMotion::Free;  ///< "angularYMotion"
    JointMotion angularZMotion_ = JointMotion::Free;  ///< "angularZMotion"
    float linearLimit_ = 0;                     ///< "linearLimit" (units)
    float lowAngularXLimit_ = 0;                ///< "lowAngularXLimit" (degrees)
    float highAngularXLimit_ = 0;               ///< "highAngularXLimit" (degrees)
    float angularYLimit_ = 0;                   ///< "angularYLimit" (degrees)
    float angularZLimit_ = 0;                   ///< "angularZLimit" (degrees)
    JointDrive xDrive_;                         ///< "xDrive"
    JointDrive yDrive_;                         ///< "yDrive"
    JointDrive zDrive_;                         ///< "zDrive"
    JointDrive angularXDrive_;                  ///< "angularXDrive"
    JointDrive angularYZDrive_;                 ///< "angularYZDrive"
    bool enableCollision_ = false;              ///< "enableCollision": the two bodies may touch

public:
    static void describe(Fields<ConfigurableJoint>& f);
    ~ConfigurableJoint() override;

protected:
    // --- Hooks ----------------------------------------------------------------------------------
    void onLive() override;
    void onUnlive() override;

public:
    // --- Commands -------------------------------------------------------------------------------
    Rigidbody* connectedBody() const;
    /// Ties the joint to another body (nullptr: to the world), with the present poses as rest pose.
    void setConnectedBody(Rigidbody* body);
    const Vec3& anchor() const { return anchor_; }
    void setAnchor(const Vec3& local);

    void setMotion(JointMotion x, JointMotion y, JointMotion z);
    void setAngularMotion(JointMotion x, JointMotion y, JointMotion z);
    void setLinearLimit(float units);
    void setAngularLimits(float lowX, float highX, float y, float z);
    void setLinearDrive(const JointDrive& x, const JointDrive& y, const JointDrive& z);
    void setAngularDrive(const JointDrive& x, const JointDrive& yz);
    void setEnableCollision(bool on);

    /// The joint acts: it is in the world and has a body of its own (and another one, if connected).
    bool isActive() const;

private:
    friend class physics_detail::WorldState;
    void changed();

    physics_detail::JointSlot* slot_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
