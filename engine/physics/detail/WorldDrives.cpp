// The springs of configurable joints ("drives"), applied before each step as impulses.
//
// Bullet's own joint springs are explicit: a spring stiffer than the step can carry swings up, so
// Bullet softens it to what the two bodies' inertia allows. A tower of light seats, where each joint
// carries every seat above it, then cannot stand. Here each drive is integrated implicitly (backward
// Euler, per axis of the joint frame): with spring k, damper c, deviation x, and the combined mass (or
// inertia about the joint) m and relative velocity v of the two bodies, over a step h,
//     v' = (m v - h k x) / (m + h c + h^2 k)
// which is stable for any stiffness and settles toward the rest pose; a kinematic body or the world
// counts as immovable. A spring much stiffer than m / h^2 acts about as stiffly as that. Locks and
// limits stay Bullet's.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics_detail {

namespace {

bool drives(const JointDrive& d) { return d.positionSpring > 0 || d.positionDamper > 0; }

/// The velocity after one implicit step of a spring-damper along one axis.
btScalar drivenVelocity(btScalar m, btScalar v, btScalar x, const JointDrive& d, btScalar h) {
    btScalar k = std::max(0.0f, d.positionSpring), c = std::max(0.0f, d.positionDamper);
    return (m * v - h * k * x) / (m + h * c + h * h * k);
}

/// The body one side of a joint moves; `anchored` when that side is the world or a kinematic body.
struct JointSide {
    const btRigidBody* body = nullptr;
    bool anchored = false;
};

JointSide sideOf(const BodySlot* b) {
    if (!b || b->kinematic) return {nullptr, true};
    return {b->body, false};
}

/// Inertia about the axis n through p, and the angular velocity about it, of a side's body.
void turning(const JointSide& s, const btVector3& n, const btVector3& p, btScalar& inertia, btScalar& spin) {
    btScalar momentum = 0;
    inertia = 0;
    if (const btRigidBody* b = s.body; b && b->getInvMass() != 0) {
        btScalar m = 1 / b->getInvMass();
        const btMatrix3x3& r = b->getWorldTransform().getBasis();
        btVector3 local = b->getLocalInertia();
        btScalar own = 0;
        for (int k = 0; k < 3; ++k) {
            btScalar along = n.dot(r.getColumn(k));
            own += local[k] * along * along;
        }
        btVector3 d = b->getCenterOfMassPosition() - p;
        inertia += own + m * (d.length2() - d.dot(n) * d.dot(n));
        momentum += own * n.dot(b->getAngularVelocity()) + m * n.dot(d.cross(b->getLinearVelocity()));
    }
    spin = inertia > 0 ? momentum / inertia : 0;
}

/// Mass of a side's body and its velocity along n.
void sliding(const JointSide& s, const btVector3& n, btScalar& mass, btScalar& speed) {
    btScalar momentum = 0;
    mass = 0;
    if (const btRigidBody* b = s.body; b && b->getInvMass() != 0) {
        btScalar m = 1 / b->getInvMass();
        mass += m;
        momentum += m * n.dot(b->getLinearVelocity());
    }
    speed = mass > 0 ? momentum / mass : 0;
}

/// The combined mass of two sides pulled against each other (an anchored side counts as endless).
btScalar combined(btScalar a, bool aAnchored, btScalar b, bool bAnchored) {
    if (aAnchored && bAnchored) return 0;
    if (aAnchored) return b;
    if (bAnchored) return a;
    return a > 0 && b > 0 ? a * b / (a + b) : 0;
}

}  // namespace

void WorldState::applyDrives(float h) {
    for (auto& jp : joints) {
        JointSlot& j = *jp;
        if (!j.constraint || !j.a) continue;
        const ConfigurableJoint& joint = *j.joint;
        const JointDrive* linear[3] = {&joint.xDrive_, &joint.yDrive_, &joint.zDrive_};
        const JointMotion linearMotion[3] = {joint.xMotion_, joint.yMotion_, joint.zMotion_};
        const JointDrive* angular[3] = {&joint.angularXDrive_, &joint.angularYZDrive_, &joint.angularYZDrive_};
        const JointMotion angularMotion[3] = {joint.angularXMotion_, joint.angularYMotion_, joint.angularZMotion_};
        bool any = false;
        for (int i = 0; i < 3; ++i)
            any = any || (linearMotion[i] != JointMotion::Locked && drives(*linear[i])) ||
                  (angularMotion[i] != JointMotion::Locked && drives(*angular[i]));
        if (!any) continue;

        btRigidBody* bodyA = j.a->body;
        btRigidBody* bodyB = j.b ? j.b->body : nullptr;
        btTransform frameA = bodyA->getWorldTransform() * j.constraint->getFrameOffsetA();
        btTransform frameB = bodyB ? bodyB->getWorldTransform() * j.constraint->getFrameOffsetB() : toBt(j.connectedFrame);
        JointSide sideA = sideOf(j.a), sideB = sideOf(j.b);
        if (sideA.anchored && sideB.anchored) continue;
        bodyA->activate(true);
        if (bodyB) bodyB->activate(true);
        const btMatrix3x3& axes = frameA.getBasis();
        btVector3 anchor = frameA.getOrigin();
        // B's angular velocity where B is immovable (kinematic bodies move, the world does not).
        btVector3 spinB = bodyB && sideB.anchored ? bodyB->getAngularVelocity() : btVector3(0, 0, 0);
        btVector3 slideB = bodyB && sideB.anchored ? bodyB->getVelocityInLocalPoint(frameB.getOrigin() - bodyB->getCenterOfMassPosition())
                                                   : btVector3(0, 0, 0);

        // Angular: A's frame turned away from B's, as a rotation vector in A's joint axes.
        btQuaternion rel = frameA.getRotation().inverse() * frameB.getRotation();
        if (rel.w() < 0) rel = -rel;
        btScalar angle = rel.getAngle();
        btVector3 toB = angle > 1e-7f ? rel.getAxis() * angle : btVector3(0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            if (angularMotion[i] == JointMotion::Locked || !drives(*angular[i])) continue;
            btVector3 n = axes.getColumn(i);
            btScalar ia, wa, ib, wb;
            turning(sideA, n, anchor, ia, wa);
            turning(sideB, n, anchor, ib, wb);
            if (sideB.anchored) wb = n.dot(spinB);
            if (sideA.anchored) wa = 0;
            btScalar m = combined(ia, sideA.anchored, ib, sideB.anchored);
            if (!(m > 0)) continue;
            btScalar v = wa - wb;
            btScalar dv = drivenVelocity(m, v, -toB[i], *angular[i], h) - v;
            btVector3 impulse = n * (m * dv);
            if (!sideA.anchored) bodyA->applyTorqueImpulse(impulse);
            if (bodyB && !sideB.anchored) bodyB->applyTorqueImpulse(-impulse);
        }

        // Linear: A's anchor off B's, in A's joint axes.
        btVector3 offset = axes.transpose() * (anchor - frameB.getOrigin());
        for (int i = 0; i < 3; ++i) {
            if (linearMotion[i] == JointMotion::Locked || !drives(*linear[i])) continue;
            btVector3 n = axes.getColumn(i);
            btScalar ma, va, mb, vb;
            sliding(sideA, n, ma, va);
            sliding(sideB, n, mb, vb);
            if (sideB.anchored) vb = n.dot(slideB);
            if (sideA.anchored) va = 0;
            btScalar m = combined(ma, sideA.anchored, mb, sideB.anchored);
            if (!(m > 0)) continue;
            btScalar v = va - vb;
            btScalar dv = drivenVelocity(m, v, offset[i], *linear[i], h) - v;
            btVector3 impulse = n * (m * dv);
            if (!sideA.anchored) bodyA->applyImpulse(impulse, anchor - bodyA->getCenterOfMassPosition());
            if (bodyB && !sideB.anchored) bodyB->applyImpulse(-impulse, frameB.getOrigin() - bodyB->getCenterOfMassPosition());
        }
    }
}

}  // namespace engine::physics_detail
