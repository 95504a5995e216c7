// One physics step: the scene read into Bullet, the step, the poses written back.
#include <algorithm>
#include <chrono>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics_detail {

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

bool near(const Pose& a, const Pose& b) {
    constexpr float eps = 1e-5f;
    Vec3 d = glm::abs(a.position - b.position);
    float q = std::fabs(glm::dot(a.rotation, b.rotation));
    return d.x < eps && d.y < eps && d.z < eps && q > 1 - eps;
}

int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

/// Writes a world pose into a transform through its parent's pose (a rigid parent, possibly scaled).
void writePose(Transform& t, const Pose& p) {
    const Transform* parent = t.parent();
    if (!parent) {
        t.setLocalPosition(p.position);
        t.setLocalRotation(p.rotation);
        return;
    }
    Quat inv = glm::conjugate(parent->rotation());
    Vec3 s = parent->lossyScale();
    Vec3 local = inv * (p.position - parent->position());
    t.setLocalPosition(Vec3(s.x != 0 ? local.x / s.x : local.x, s.y != 0 ? local.y / s.y : local.y,
                            s.z != 0 ? local.z / s.z : local.z));
    t.setLocalRotation(inv * p.rotation);
}

}  // namespace

Pose WorldState::objectPose(const BodySlot& b) const {
    return toPose(b.body->getWorldTransform()) * b.frame.inverse();
}

void WorldState::teleport(BodySlot& b, const Pose& pose) {
    btTransform t = toBt(pose * b.frame);
    if (b.kinematic) {
        // A jump, not a move: no velocity comes of it.
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
    } else {
        b.body->setCenterOfMassTransform(t);
        b.body->activate(true);
    }
    world_->updateSingleAabb(b.body);
}

// --- Reading the scene -------------------------------------------------------------------------------

void WorldState::syncBody(BodySlot& b, bool bounds) {
    const Transform& t = *b.transform;
    if (t.version() == b.seenVersion) return;
    b.seenVersion = t.version();
    Pose p = transformPose(t);
    if (!finite(p)) {
        if (!b.badPoseLogged)
            logWarn("physics: object '{}': its transform holds a non-finite pose; the body stays where it was",
                    b.rb->name());
        b.badPoseLogged = true;
        return;
    }
    b.badPoseLogged = false;
    btTransform bt = toBt(p * b.frame);
    if (b.kinematic) {
        b.body->setWorldTransform(bt);  // Bullet derives the kinematic body's velocity from the move
    } else {
        b.body->setCenterOfMassTransform(bt);  // moved by hand: a teleport, velocity kept
        b.body->activate(true);
    }
    if (bounds) world_->updateSingleAabb(b.body);
}

void WorldState::syncCollider(ColliderSlot& s, bool bounds) {
    const Transform& t = *s.transform;
    if (t.version() == s.seenVersion) return;
    s.seenVersion = t.version();
    ChainChange change = compareChain(s);
    if (change == ChainChange::NewHome) {
        // Other parents may mean another body; another scale, another shape.
        s.placed = false;
        requestPlace(s);
        return;
    }
    if (s.object) {
        moveStandalone(s, bounds);
    } else if (change == ChainChange::Moved && !s.body->dirty) {
        // A child collider moved on its body: move the compound's child.
        captureChain(s);
        Pose local = localPoseInBody(*s.body, s);
        if (!finite(local) || near(local, s.local)) return;
        s.local = local;
        auto* compound = static_cast<btCompoundShape*>(s.body->shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (compound->getChildShape(i) == s.shape) {
                compound->updateChildTransform(i, toBt(s.body->frame.inverse() * local));
                break;
            }
        world_->updateSingleAabb(s.body->body);
    }
}

void WorldState::moveStandalone(ColliderSlot& s, bool bounds) {
    Pose p = colliderWorldPose(*s.collider);
    if (!finite(p)) return;
    btTransform bt = toBt(p);
    s.object->setWorldTransform(bt);
    s.object->setInterpolationWorldTransform(bt);
    if (s.body) {
        if (bounds) world_->updateSingleAabb(s.object);
    } else if (!wakeStatic(s) || bounds) {
        world_->updateSingleAabb(s.object);
    }
}

// A static collider sleeps: Bullet leaves its bounds alone and skips its pairs with sleeping bodies
// (nothing there can change while neither moves). For the step after it came or moved it is awake,
// so that a sleeping body it now overlaps is met that step, as an awake body is; Bullet then gives
// it its bounds. While no body sleeps there is nothing to meet that way: it stays asleep, and the
// caller gives it its bounds (returns false).
bool WorldState::wakeStatic(ColliderSlot& s) {
    if (s.awake) return true;
    if (!anyBodySleeping()) return false;
    s.awake = true;
    s.object->setActivationState(ACTIVE_TAG);
    awakeStatics_.push_back(&s);
    return true;
}

bool WorldState::anyBodySleeping() {
    // Bodies fall asleep only inside a step; the answer holds until the next one.
    if (sleepersKnown_) return sleepers_;
    sleepers_ = std::any_of(bodies.begin(), bodies.end(), [](const auto& b) {
        return !b->kinematic && b->inWorld && b->body->getActivationState() == ISLAND_SLEEPING;
    });
    sleepersKnown_ = true;
    return sleepers_;
}

void WorldState::sleepStatics() {
    for (ColliderSlot* s : awakeStatics_) {
        s->object->setActivationState(ISLAND_SLEEPING);
        s->awake = false;
    }
    awakeStatics_.clear();
}

void WorldState::syncFromScene(bool bounds) {
    applyStructure();
    takeMoved();
    for (ColliderSlot* s : movedColliders_)
        if (s->placed) syncCollider(*s, bounds);
    applyStructure();
    for (BodySlot* b : movedBodies_) syncBody(*b, bounds);
}

// --- The step ----------------------------------------------------------------------------------------

void WorldState::applyCommands(float dt) {
    for (auto& bp : bodies) {
        BodySlot& b = *bp;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            b.velocityBeforeStep = toVec3(body.getLinearVelocity());
            continue;
        }
        bool pushed = b.pendingVelocity != Vec3(0) || b.pendingForce != Vec3(0) || b.pendingAcceleration != Vec3(0);
        bool turned = b.pendingAngularVelocity != Vec3(0) || b.pendingTorque != Vec3(0) ||
                      b.pendingAngularAcceleration != Vec3(0);
        if (pushed || turned) body.activate(true);
        if (!body.isActive()) {
            b.velocityBeforeStep = Vec3(0);
            continue;
        }
        Vec3 v = toVec3(body.getLinearVelocity());
        Vec3 w = toVec3(body.getAngularVelocity());
        if (pushed) v += b.pendingVelocity + (b.pendingAcceleration + b.pendingForce * body.getInvMass()) * dt;
        if (turned) {
            Vec3 torque(0);
            if (b.pendingTorque != Vec3(0)) {
                body.updateInertiaTensor();
                torque = toVec3(body.getInvInertiaTensorWorld() * toBt(b.pendingTorque));
            }
            w += b.pendingAngularVelocity + (b.pendingAngularAcceleration + torque) * dt;
        }
        b.pendingVelocity = b.pendingForce = b.pendingAcceleration = Vec3(0);
        b.pendingAngularVelocity = b.pendingTorque = b.pendingAngularAcceleration = Vec3(0);
        v /= 1 + std::max(0.0f, rb.drag_) * dt;
        w /= 1 + std::max(0.0f, rb.angularDrag_) * dt;
        if (!finite(v) || !finite(w)) {
            logWarn("physics: object '{}': the forces of this step add up to a non-finite velocity; dropped",
                    rb.name());
            b.velocityBeforeStep = toVec3(body.getLinearVelocity());
            continue;
        }
        body.setLinearVelocity(toBt(v));
        body.setAngularVelocity(toBt(w));
        b.velocityBeforeStep = v;
    }
}

void WorldState::writeBack() {
    writeOrder_.clear();
    for (auto& b : bodies)
        if (!b->kinematic && b->body->isActive()) writeOrder_.push_back({depthOf(*b->transform), b.get()});
    // Parents first: writing a parent moves its children's transforms.
    std::sort(writeOrder_.begin(), writeOrder_.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->serial < y.second->serial;
    });
    for (auto& [depth, b] : writeOrder_) {
        Transform& t = *b->transform;
        Pose p = objectPose(*b);
        if (!finite(p) || !finite(toVec3(b->body->getLinearVelocity())) ||
            !finite(toVec3(b->body->getAngularVelocity()))) {
            // Never let one body's blow-up spread: back to its last written pose, at rest.
            logWarn("physics: object '{}': the step gave a non-finite state; put back at rest where it was",
                    b->rb->name());
            b->body->setCenterOfMassTransform(toBt(transformPose(t) * b->frame));
            b->body->setLinearVelocity(btVector3(0, 0, 0));
            b->body->setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        writePose(t, p);
    }
    for (auto& [depth, b] : writeOrder_) b->seenVersion = b->transform->version();
}

void WorldState::step(float dt) {
    auto t0 = Clock::now();
    syncFromScene(false);  // the step brings the broadphase up to date itself
    applyCommands(dt);
    applyDrives(dt);
    auto t1 = Clock::now();
    world_->stepSimulation(dt, 0, dt);
    sleepersKnown_ = false;
    sleepStatics();
    auto t2 = Clock::now();
    writeBack();
    gatherContacts();
    auto t3 = Clock::now();
    timings.bulletSeconds = seconds(t1, t2);
    timings.stepSeconds = seconds(t0, t3);
}

}  // namespace engine::physics_detail
