// Configurable joints over Bullet's generic 6-DoF spring constraint: it holds the locks and limits;
// the drives are applied by the world before each step (WorldDrives.cpp).
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics_detail {

namespace {

constexpr float kDegrees = 3.14159265358979323846f / 180.0f;
// The middle angle of the constraint's x-y-z order can't pass a right angle.
constexpr float kMaxMiddleAngle = 89.0f;

/// Lower and upper limit of one axis; lower above upper means free.
void limitAxis(btGeneric6DofSpring2Constraint& c, int axis, JointMotion motion, float lo, float hi) {
    switch (motion) {
        case JointMotion::Locked: c.setLimit(axis, 0, 0); break;
        case JointMotion::Limited: c.setLimit(axis, lo, hi); break;
        case JointMotion::Free: c.setLimit(axis, 1, -1); break;
    }
}

}  // namespace

void WorldState::freeConstraint(JointSlot& j) {
    if (!j.constraint) return;
    world_->removeConstraint(j.constraint);
    delete j.constraint;
    j.constraint = nullptr;
}

void WorldState::detachJoints(const BodySlot& b) {
    for (auto& j : joints)
        if (j->constraint && (j->a == &b || j->b == &b)) {
            freeConstraint(*j);
            j->dirty = true;
        }
}

void WorldState::settleJoint(JointSlot& j) {
    ConfigurableJoint& joint = *j.joint;
    Rigidbody* own = joint.getComponent<Rigidbody>();
    BodySlot* a = own ? own->slot_ : nullptr;
    Rigidbody* connected = joint.connectedBody_.get();
    BodySlot* b = connected ? connected->slot_ : nullptr;
    if (j.constraint && !j.dirty && a == j.a && b == j.b) return;
    freeConstraint(j);
    j.a = a;
    j.b = b;
    j.dirty = false;
    if (!a || a == b) {
        if (!j.missingBodyLogged)
            logWarn("physics: object '{}': the configurable joint needs a rigid body of its own{}", joint.name(),
                    a ? " and another to connect to" : "");
        j.missingBodyLogged = true;
        return;
    }
    // Object-space anchor on the joint's body; the joint's axes are the body's own.
    Pose anchorLocal{joint.transform().lossyScale() * joint.anchor_, identityRotation()};
    Pose anchorWorld = objectPose(*a) * anchorLocal;
    LifeId connectedId = connected && b ? connected->lifeId() : LifeId{};
    if (!j.hasConnectedFrame || !(j.connectedId == connectedId)) {
        // The rest pose: where the anchor is now, in the connected body's object space (or the world).
        j.connectedFrame = b ? objectPose(*b).inverse() * anchorWorld : anchorWorld;
        j.connectedId = connectedId;
        j.hasConnectedFrame = true;
    }
    btTransform frameA = toBt(a->frame.inverse() * anchorLocal);
    btTransform frameB = toBt(b ? b->frame.inverse() * j.connectedFrame : j.connectedFrame);
    btRigidBody& other = b ? *b->body : btTypedConstraint::getFixedBody();
    auto* c = new btGeneric6DofSpring2Constraint(*a->body, other, frameA, frameB, RO_XYZ);

    float limit = std::max(0.0f, joint.linearLimit_);
    limitAxis(*c, 0, joint.xMotion_, -limit, limit);
    limitAxis(*c, 1, joint.yMotion_, -limit, limit);
    limitAxis(*c, 2, joint.zMotion_, -limit, limit);
    float yLimit = std::min(std::fabs(joint.angularYLimit_), kMaxMiddleAngle) * kDegrees;
    float zLimit = std::fabs(joint.angularZLimit_) * kDegrees;
    limitAxis(*c, 3, joint.angularXMotion_, joint.lowAngularXLimit_ * kDegrees, joint.highAngularXLimit_ * kDegrees);
    limitAxis(*c, 4, joint.angularYMotion_, -yLimit, yLimit);
    limitAxis(*c, 5, joint.angularZMotion_, -zLimit, zLimit);
    if (joint.angularYMotion_ == JointMotion::Free) c->setLimit(4, -kMaxMiddleAngle * kDegrees, kMaxMiddleAngle * kDegrees);

    world_->addConstraint(c, !joint.enableCollision_);
    j.constraint = c;
    a->body->activate(true);
    if (b) b->body->activate(true);
}

}  // namespace engine::physics_detail
