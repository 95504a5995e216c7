/*
 * Connects a body's serialized settings and commands to its record in the physics world. Going
 * live enters the body in the world; from then on commands fetch its slot through prepared() and
 * act on Bullet's body or add to the slot's pending sums, which wait for the next step. Without a
 * slot, settings are still stored, poses are read from and written to the transform, and
 * velocities read as zero. Bad input is refused before any state changes.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

using physics_detail::BodySlot;
using physics_detail::finite;
using physics_detail::Pose;
using physics_detail::toBt;
using physics_detail::toVec3;

void Rigidbody::describe(Fields<Rigidbody>& f) {
    f.field("mass", &Rigidbody::mass_);
    f.field("drag", &Rigidbody::drag_);
    f.field("angularDrag", &Rigidbody::angularDrag_);
    f.field("useGravity", &Rigidbody::useGravity_);
    f.field("isKinematic", &Rigidbody::isKinematic_);
    f.field("centerOfMass", &Rigidbody::centerOfMass_);
}

Rigidbody::~Rigidbody() {
    // Covers a body destroyed while it is still in the world; a null slot_ means there is nothing
    // left to remove.
    if (slot_ && world_) physics_detail::stateOf(*world_).removeBody(*this);
}

void Rigidbody::onLive() {
    world_ = &PhysicsWorld::install(engine());
    // No method of this class assigns slot_; that is left to WorldState, which is a friend.
    physics_detail::stateOf(*world_).addBody(*this);
}

void Rigidbody::onUnlive() {
    if (world_) physics_detail::stateOf(*world_).removeBody(*this);
}

// Null means the body is not in the world, and callers have to handle that. Use this rather than
// slot_ before touching Bullet's body, so that WorldState has prepared the slot first. A non-null
// slot implies world_ is set, since onLive sets it before adding the body.
BodySlot* Rigidbody::prepared() const {
    if (!slot_) return nullptr;
    physics_detail::stateOf(*world_).prepareBody(*slot_);
    return slot_;
}

// Returns true when the value is bad, so a setter can log and leave in one line before it changes
// anything.
bool Rigidbody::refuse(const Vec3& v, const char* what) const {
    if (finite(v)) return false;
    logWarn("physics: object '{}': non-finite {} ({}, {}, {}) refused; the body keeps its last good state", name(),
            what, v.x, v.y, v.z);
    return true;
}

// --- Settings ------------------------------------------------------------------------------------------

void Rigidbody::setMass(float kg) {
    // Zero is refused along with negatives: Bullet treats a body of mass zero as static.
    if (!std::isfinite(kg) || !(kg > 0)) {
        logWarn("physics: object '{}': mass {} refused (must be above 0)", name(), kg);
        return;
    }
    mass_ = kg;
    if (world_) physics_detail::stateOf(*world_).bodyChanged(*this);
}

void Rigidbody::setDrag(float d) {
    if (!std::isfinite(d) || d < 0) {
        logWarn("physics: object '{}': drag {} refused", name(), d);
        return;
    }
    // Unlike the mass, a new drag is not announced to the world; only the field changes.
    drag_ = d;
}

void Rigidbody::setAngularDrag(float d) {
    if (!std::isfinite(d) || d < 0) {
        logWarn("physics: object '{}': angular drag {} refused", name(), d);
        return;
    }
    angularDrag_ = d;
}

void Rigidbody::setUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    if (world_) physics_detail::stateOf(*world_).bodyChanged(*this);
}

void Rigidbody::setKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    // Outside the world only the flag is kept, as there are no pending sums to clear.
    if (!slot_) return;
    // Stop at once: what was asked of the solver this step no longer counts.
    slot_->pendingVelocity = slot_->pendingForce = slot_->pendingAcceleration = Vec3(0);
    slot_->pendingAngularVelocity = slot_->pendingTorque = slot_->pendingAngularAcceleration = Vec3(0);
    physics_detail::stateOf(*world_).bodyChanged(*this);
}

// --- Motion --------------------------------------------------------------------------------------------

Vec3 Rigidbody::velocity() const {
    BodySlot* b = prepared();
    return b ? toVec3(b->body->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (refuse(v, "velocity")) return;
    BodySlot* b = prepared();
    if (!b || b->kinematic) return;
    // Written straight into Bullet, so velocity() returns it at once, whereas addForce waits for
    // the step.
    b->body->setLinearVelocity(toBt(v));
    // Setting a velocity does not wake a Bullet body, and a sleeping one would not move. The
    // forced activation also restarts its sleep timer.
    b->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    BodySlot* b = prepared();
    return b ? toVec3(b->body->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (refuse(w, "angular velocity")) return;
    BodySlot* b = prepared();
    if (!b || b->kinematic) return;
    b->body->setAngularVelocity(toBt(w));
    b->body->activate(true);
}

Vec3 Rigidbody::centerOfMass() const {
    // A centre set by hand wins and needs no slot; the computed one exists only in the world, so
    // outside it the answer is zero.
    if (centerOfMass_) return *centerOfMass_;
    BodySlot* b = prepared();
    return b ? b->autoCenterOfMass : Vec3(0);
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
    if (refuse(local, "centre of mass")) return;
    centerOfMass_ = local;
    if (world_) physics_detail::stateOf(*world_).bodyChanged(*this);
}

void Rigidbody::resetCenterOfMass() {
    centerOfMass_.reset();
    if (world_) physics_detail::stateOf(*world_).bodyChanged(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    BodySlot* b = prepared();
    if (!b) return transform().transformPoint(centerOfMass());
    // Bullet places a body's origin at its centre of mass, so no offset has to be added here.
    return toVec3(b->body->getWorldTransform().getOrigin());
}

Vec3 Rigidbody::position() const {
    BodySlot* b = prepared();
    // The object's pose has to come from objectPose, because Bullet's own origin is the centre of
    // mass.
    return b ? physics_detail::stateOf(*world_).objectPose(*b).position : transform().position();
}

Quat Rigidbody::rotation() const {
    BodySlot* b = prepared();
    return b ? physics_detail::stateOf(*world_).objectPose(*b).rotation : transform().rotation();
}

void Rigidbody::setPosition(const Vec3& p) {
    if (refuse(p, "position")) return;
    BodySlot* b = prepared();
    if (!b) return transform().setPosition(p);
    // The teleport takes a whole pose, so the current one is read first to keep the rotation.
    Pose pose = physics_detail::stateOf(*world_).objectPose(*b);
    pose.position = p;
    physics_detail::stateOf(*world_).teleport(*b, pose);
    if (b->kinematic) {
        // A kinematic body follows its transform: the transform moves with it now.
        transform().setPosition(p);
        // Records our own write as already seen, so it does not count as another move of the
        // transform.
        b->seenVersion = transform().version();
    }
}

void Rigidbody::setRotation(const Quat& q) {
    float len = glm::length(q);
    // The length test also rejects a zero quaternion, which cannot be normalised. Others are
    // scaled to unit length: (0, 0, 0, 2) becomes (0, 0, 0, 1), no rotation.
    if (!physics_detail::finite(q) || !(len > 1e-6f)) {
        logWarn("physics: object '{}': rotation ({}, {}, {}, {}) refused; the body keeps its last good state",
                name(), q.x, q.y, q.z, q.w);
        return;
    }
    Quat unit = q / len;
    BodySlot* b = prepared();
    if (!b) return transform().setRotation(unit);
    Pose pose = physics_detail::stateOf(*world_).objectPose(*b);
    pose.rotation = unit;
    physics_detail::stateOf(*world_).teleport(*b, pose);
    if (b->kinematic) {
        transform().setRotation(unit);
        b->seenVersion = transform().version();
    }
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (refuse(force, "force")) return;
    BodySlot* b = prepared();
    if (!b || b->kinematic) return;
    // Calls within a step add up. Force and Acceleration stay in separate sums because only the
    // first depends on mass.
    switch (mode) {
        case ForceMode::Force: b->pendingForce += force; break;
        case ForceMode::Acceleration: b->pendingAcceleration += force; break;
        // Converted with the mass at the time of the call: an impulse of 10 on a 2 kg body has an
        // inverse mass of 0.5 and adds 5 units per second.
        case ForceMode::Impulse: b->pendingVelocity += force * b->body->getInvMass(); break;
        case ForceMode::VelocityChange: b->pendingVelocity += force; break;
    }
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (refuse(torque, "torque")) return;
    BodySlot* b = prepared();
    if (!b || b->kinematic) return;
    switch (mode) {
        case ForceMode::Force: b->pendingTorque += torque; break;
        case ForceMode::Acceleration: b->pendingAngularAcceleration += torque; break;
        case ForceMode::Impulse:
            // Bullet caches the world-space inverse inertia, which depends on the body's rotation,
            // so it is refreshed before use.
            b->body->updateInertiaTensor();
            b->pendingAngularVelocity += toVec3(b->body->getInvInertiaTensorWorld() * toBt(torque));
            break;
        case ForceMode::VelocityChange: b->pendingAngularVelocity += torque; break;
    }
}

bool Rigidbody::isSleeping() const {
    BodySlot* b = prepared();
    // A kinematic body, or one outside the world, never counts as sleeping.
    return b && !b->kinematic && b->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (BodySlot* b = prepared(); b && !b->kinematic) b->body->activate(true);
}

}  // namespace engine
