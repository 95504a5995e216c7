// The physics world's records: Bullet's world set up, and components coming and going.
#include "engine/physics/detail/WorldState.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"

namespace engine::physics_detail {

namespace {

const ObjectOwner* ownerOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectOwner*>(o->getUserPointer()) : nullptr;
}

/// Which pairs of objects Bullet looks at: the usual rules of who touches whom (Collider.h).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectOwner* a = ownerOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectOwner* b = ownerOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return false;
        if (a->body && a->body == b->body) return false;  // parts of one body
        // Has to come before the test for dynamic bodies: a trigger meets any other body,
        // kinematic ones included, while two triggers without bodies are no pair. So a kinematic
        // body pairs with a static trigger but not with a static wall.
        if (a->trigger || b->trigger) return a->body || b->body;
        bool aDynamic = a->body && !a->body->kinematic;
        bool bDynamic = b->body && !b->body->kinematic;
        return aDynamic || bDynamic;
    }
};

/// Adjusts a new contact point (Bullet calls it for every point it adds or renews):
///  - friction: the smaller of the two colliders' (a slippery collider slides on anything);
///    bounciness: the larger (a bouncy one bounces off anything);
///  - a point at the join of two static boxes is measured against the surface they make together
///    (WorldSeams.cpp).
bool adjustContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                   int, int) {
    // The wrappers carry the leaf shapes, so inside a body made of several colliders this finds
    // the one that was touched. Bullet makes this call only when one of the two objects has the
    // CF_CUSTOM_MATERIAL_CALLBACK flag.
    auto* s0 = static_cast<ColliderSlot*>(w0->getCollisionShape()->getUserPointer());
    auto* s1 = static_cast<ColliderSlot*>(w1->getCollisionShape()->getUserPointer());
    if (!s0 || !s1 || !s0->collider || !s1->collider) return true;
    // Replaces the values Bullet combined itself: frictions of 0.2 and 0.9 give 0.2, bounciness of
    // 0 and 0.5 gives 0.5.
    cp.m_combinedFriction = std::min(s0->collider->friction(), s1->collider->friction());
    cp.m_combinedRestitution = std::max(s0->collider->bounciness(), s1->collider->bounciness());
    // The callback has no world of its own, so it reaches one through the slot.
    s0->world->smoothSeam(cp, w0, w1);
    return true;
}

// Erasing destroys the slot, so every raw pointer to it has to be cleared beforehand. A slot that
// isn't in the list is ignored.
template <class Slot> void eraseSlot(std::vector<std::unique_ptr<Slot>>& list, const Slot* s) {
    auto it = std::find_if(list.begin(), list.end(), [s](const auto& p) { return p.get() == s; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

WorldState::WorldState(Engine& e) : engine(e) {
    filter_ = std::make_unique<PairFilter>();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Bullet's world keeps plain pointers to these parts and owns none of them, so they must
    // outlive it.
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    // With this callback set, the pair cache no longer compares Bullet's groups and masks;
    // PairFilter alone decides.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(toBt(gravity));
    // A plain function without state: every world of the program can share it.
    gContactAddedCallback = &adjustContact;
}

WorldState::~WorldState() {
    // Constraints go first, because each refers to bodies that are deleted further down.
    for (auto& j : joints) freeConstraint(*j);
    for (auto& s : colliders) {
        if (s->object) {
            world_->removeCollisionObject(s->object);
            delete s->object;
        }
        // Deleted here even when the shape is a child in a body's compound, since a
        // btCompoundShape doesn't own its children.
        delete s->shape;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world_->removeRigidBody(b->body);
        delete b->body;
        delete b->shape;
        for (auto* r : b->retired) delete r;
    }
    // The components can outlive this world; with a null slot their later remove and change calls
    // return at once.
    for (auto& j : joints) j->joint->slot_ = nullptr;
    for (auto& s : colliders) s->collider->slot_ = nullptr;
    for (auto& b : bodies) b->rb->slot_ = nullptr;
}

void WorldState::addObject(btCollisionObject* o) {
    world_->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Group and mask are given outright because the short form of addRigidBody() puts static and
// kinematic bodies into a group of their own.
void WorldState::addBodyToWorld(btRigidBody* b) {
    world_->addRigidBody(b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void WorldState::setGravity(const Vec3& g) {
    gravity = g;
    world_->setGravity(toBt(g));
}

// --- Colliders ---------------------------------------------------------------------------------------

void WorldState::addCollider(Collider& c) {
    auto s = std::make_unique<ColliderSlot>();
    s->collider = &c;
    s->world = this;
    s->transform = &c.transform();
    s->serial = nextSerial_++;
    c.slot_ = s.get();
    // The queue keeps a raw pointer. It stays good when the unique_ptr moves into the list, as the
    // slot itself doesn't move.
    requestPlace(*s);
    colliders.push_back(std::move(s));
}

void WorldState::removeCollider(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    unplace(*s);
    // A slot can be queued more than once, so all its entries are removed; one left behind would
    // point at freed memory after eraseSlot().
    unplaced_.erase(std::remove(unplaced_.begin(), unplaced_.end(), s), unplaced_.end());
    c.slot_ = nullptr;
    eraseSlot(colliders, s);
}

void WorldState::colliderChanged(Collider& c) {
    if (!c.slot_) return;
    c.slot_->placed = false;  // rebuilt from scratch: shape, trigger flag, material
    requestPlace(*c.slot_);
}

// Only queues the slot, without looking for an earlier entry: two changes in a row queue it twice,
// so placing has to cope with repeats.
void WorldState::requestPlace(ColliderSlot& s) {
    unplaced_.push_back(&s);
    structureDirty_ = true;
}

// --- Bodies ------------------------------------------------------------------------------------------

void WorldState::addBody(Rigidbody& rb) {
    auto b = std::make_unique<BodySlot>();
    b->rb = &rb;
    b->transform = &rb.transform();
    b->serial = nextSerial_++;
    b->owner.body = b.get();
    rb.slot_ = b.get();
    // Colliders at or under the new body may belong to it now.
    for (auto& s : colliders)
        if (s->placed && s->collider->transform().isChildOf(rb.transform())) requestPlace(*s);
    // The new body may be the one a joint was waiting for, so settleJoint() has to look at every
    // joint again.
    for (auto& j : joints) j->dirty = true;
    bodies.push_back(std::move(b));
    structureDirty_ = true;
}

void WorldState::removeBody(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return;
    // Must come before the body is deleted, as Bullet's constraints hold references to it.
    detachJoints(*b);
    for (auto& j : joints) {
        // settleJoint() compares these addresses with the current slots, so none may be left
        // pointing at a freed one.
        if (j->a == b) j->a = nullptr;
        if (j->b == b) j->b = nullptr;
        j->dirty = true;
    }
    for (auto& s : colliders)
        if (s->body == b) {
            // Taken out while the body still exists, then queued to be placed again without it.
            unplace(*s);
            requestPlace(*s);
        }
    if (b->inWorld) world_->removeRigidBody(b->body);
    delete b->body;
    delete b->shape;
    for (auto* r : b->retired) delete r;
    rb.slot_ = nullptr;
    eraseSlot(bodies, b);
    structureDirty_ = true;
}

void WorldState::bodyChanged(Rigidbody& rb) {
    if (!rb.slot_) return;
    rb.slot_->dirty = true;
    structureDirty_ = true;
}

// --- Joints ------------------------------------------------------------------------------------------

void WorldState::addJoint(ConfigurableJoint& j) {
    auto s = std::make_unique<JointSlot>();
    s->joint = &j;
    s->serial = nextSerial_++;
    j.slot_ = s.get();
    joints.push_back(std::move(s));
    // No constraint is made yet; settleJoint() builds it from the two bodies.
    structureDirty_ = true;
}

void WorldState::removeJoint(ConfigurableJoint& j) {
    JointSlot* s = j.slot_;
    if (!s) return;
    freeConstraint(*s);
    j.slot_ = nullptr;
    eraseSlot(joints, s);
}

void WorldState::jointChanged(ConfigurableJoint& j) {
    if (!j.slot_) return;
    // Makes settleJoint() rebuild the constraint even when both bodies are the same. The connected
    // frame is kept while the connected body stays, so changing a limit doesn't move the joint's
    // rest pose.
    j.slot_->dirty = true;
    structureDirty_ = true;
}

}  // namespace engine::physics_detail
