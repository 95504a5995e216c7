// Where each collider belongs, and the Bullet objects of bodies and standalone colliders.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics_detail {

namespace {

// The starting flags of a standalone object. place() swaps the static bit for the kinematic one
// when the collider follows a body; the callback bit makes Bullet run its contact-added callback
// for contacts of these objects.
constexpr int kStaticFlags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;

}  // namespace

Pose transformPose(const Transform& t) { return {t.position(), t.rotation()}; }

// Records the links from the collider up to the root, for compareChain() to check later. With a
// collider two levels below its body, the body's transform is link 2, so bodyLink is 2 and links 0
// and 1 are those whose movement shifts the collider on its body.
void captureChain(ColliderSlot& s) {
    s.chain.clear();
    const Transform* bodyTransform = s.body ? s.body->transform : nullptr;
    s.bodyLink = 0;
    bool belowBody = bodyTransform != nullptr;
    for (const Transform* t = s.transform; t; t = t->parent()) {
        if (t == bodyTransform) {
            s.bodyLink = s.chain.size();
            belowBody = false;
        }
        s.chain.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
    }
    // Without a body on the way up, every link counts as below it and bodyLink is the chain's
    // length.
    if (belowBody || !bodyTransform) s.bodyLink = s.chain.size();
}

// Walks the current parents beside the recorded ones. A Moved result does not end the walk,
// because a link further up may still show another parent or scale, and NewHome outranks it.
ChainChange compareChain(const ColliderSlot& s) {
    ChainChange change = ChainChange::None;
    size_t i = 0;
    for (const Transform* t = s.transform; t; t = t->parent(), ++i) {
        if (i >= s.chain.size()) return ChainChange::NewHome;
        const ChainLink& l = s.chain[i];
        if (l.transform != t || l.localScale != t->localScale()) return ChainChange::NewHome;
        // Only links below the body count. The body's own movement carries its compound along, and
        // a static collider gives None here because syncCollider() moves standalone objects
        // whatever the answer.
        if (i < s.bodyLink && s.body && (l.localPosition != t->localPosition() || l.localRotation != t->localRotation()))
            change = ChainChange::Moved;
    }
    // Running out of parents before the recorded chain ends means that the collider now hangs
    // closer to the root.
    return i == s.chain.size() ? change : ChainChange::NewHome;
}

// The centre is scaled before the pose is applied, as poses carry no scale: at position (5,0,0),
// unrotated, with scale 2 and centre (1,0,0), the result is (7,0,0).
Pose colliderWorldPose(const Collider& c) {
    const Transform& t = c.transform();
    Pose p = transformPose(t);
    p.position = p.apply(t.lossyScale() * c.center());
    return p;
}

// A standalone object names its collider through its owner record. A body names none, so the child
// index picks the compound's child, whose user pointer is the slot. That pointer is null for a
// collider that left before the rebuild, so callers must expect null.
ColliderSlot* slotOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
    if (!owner) return nullptr;
    if (owner->collider) return owner->collider;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape || !shape->isCompound()) return nullptr;
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderSlot*>(compound->getChildShape(childIndex)->getUserPointer());
}

// The search starts at the collider's own object, so a body there wins over one on a parent. A
// Rigidbody without a slot is passed over and the search goes on upward.
BodySlot* WorldState::nearestBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_) return rb->slot_;
    return nullptr;
}

// Overwrites s.shape without freeing it, so the caller must first have disposed of an old one. The
// stored scale lets rebuildBody() tell when the shape has to be made anew.
void WorldState::buildShape(ColliderSlot& s) {
    s.shapeScale = s.collider->transform().lossyScale();
    s.shape = makeShape(s.collider->shape(), s.shapeScale);
    s.shape->setUserPointer(&s);
}

Pose WorldState::localPoseInBody(const BodySlot& b, const ColliderSlot& s) const {
    const Transform& t = s.collider->transform();
    Vec3 offset = t.lossyScale() * s.collider->center();
    // On the body's own object both transforms are the same, so the scaled centre is the whole
    // offset and no rounding comes from inverting a pose.
    if (s.onBodyObject) return {offset, identityRotation()};
    Pose own = transformPose(t);
    own.position = own.apply(offset);
    return transformPose(b.rb->transform()).inverse() * own;
}

// Undoes place() for either kind of home, and does nothing harmful to a slot that has none. It
// goes by the object and body pointers, not by `placed`, which syncCollider() clears beforehand.
void WorldState::unplace(ColliderSlot& s) {
    if (s.awake) {
        awakeStatics_.erase(std::find(awakeStatics_.begin(), awakeStatics_.end(), &s));
        s.awake = false;
    }
    if (s.object) {
        // The object must leave the world before it is deleted, and the shape goes last because
        // the object refers to it.
        world_->removeCollisionObject(s.object);
        delete s.object;
        s.object = nullptr;
        delete s.shape;
        s.shape = nullptr;
        if (s.body) {
            auto& followers = s.body->followers;
            followers.erase(std::find(followers.begin(), followers.end(), &s));
        }
    } else if (s.body) {
        auto& solids = s.body->solids;
        solids.erase(std::remove(solids.begin(), solids.end(), &s), solids.end());
        if (s.shape) {
            // Still a child of the body's compound until its rebuild.
            s.shape->setUserPointer(nullptr);
            s.body->retired.push_back(s.shape);
            s.shape = nullptr;
        }
        markDirty(*s.body);
    }
    s.body = nullptr;
    s.placed = false;
}

void WorldState::place(ColliderSlot& s) {
    Collider& c = *s.collider;
    BodySlot* body = nearestBody(c);
    bool trigger = c.isTrigger();
    // This shortcut keeps a standalone collider's shape, so a change of scale must clear `placed`
    // first, as syncCollider() does. For a compound child the rebuild compares the scale itself.
    if (s.placed && body == s.body && trigger == s.trigger) {
        // Same home under new parents: only the pose moved.
        s.seenVersion = c.transform().version();
        captureChain(s);
        if (s.object) {
            moveStandalone(s, true);
        } else if (body) {
            markDirty(*body);
        }
        return;
    }
    // Must run before s.body is replaced: it takes the slot off the old body's lists and marks
    // that body dirty.
    unplace(s);
    s.body = body;
    s.trigger = trigger;
    s.onBodyObject = body && &body->rb->gameObject() == &c.gameObject();
    s.owner = {body, &s, trigger};
    s.placed = true;
    s.seenVersion = c.transform().version();
    captureChain(s);
    if (body && !trigger) {
        auto& solids = body->solids;
        // Inserting by serial keeps the compound's children in the same order however the
        // colliders were placed.
        auto at = std::lower_bound(solids.begin(), solids.end(), &s,
                                   [](const ColliderSlot* x, const ColliderSlot* y) { return x->serial < y->serial; });
        solids.insert(at, &s);
        // No shape is built here; rebuildBody() makes it when it finds s.shape null or of another
        // scale.
        markDirty(*body);
        return;
    }
    buildShape(s);
    s.object = new btCollisionObject();
    s.object->setCollisionShape(s.shape);
    s.object->setUserPointer(&s.owner);
    int flags = kStaticFlags;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    s.object->setCollisionFlags(flags);
    // A follower stays awake: Bullet refreshes its bounds each step, and a trigger following a body
    // must meet static colliders. A static collider sleeps between moves (WorldStep.cpp).
    s.object->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    Pose pose = colliderWorldPose(c);
    // Keeps non-finite numbers out of Bullet's bounds. The object stays at the default pose until
    // its transform changes again and reads as finite.
    if (!finite(pose)) pose = Pose{};
    s.object->setWorldTransform(toBt(pose));
    s.object->setInterpolationWorldTransform(toBt(pose));
    s.object->setFriction(c.friction());
    s.object->setRestitution(c.bounciness());
    addObject(s.object);
    if (body)
        body->followers.push_back(&s);
    else
        wakeStatic(s);  // its bounds were given as it joined the world
}

// Rebuilds shape, mass and state while keeping an existing btRigidBody, so pointers to it stay
// valid. Its joints must be detached beforehand, as applyStructure() does.
void WorldState::rebuildBody(BodySlot& b) {
    Rigidbody& rb = *b.rb;
    const Transform& t = rb.transform();
    bool switching = b.body && b.kinematic != rb.isKinematic_;
    // The object's pose: from the transform unless the solver owns it and nobody moved it since.
    bool fromTransform = !b.body || b.kinematic || rb.isKinematic_ || t.version() != b.seenVersion;
    // Uses the old b.frame, so it must come before the new mass frame is stored below.
    Pose objectPose = fromTransform ? transformPose(t) : toPose(b.body->getWorldTransform()) * b.frame.inverse();
    if (!finite(objectPose)) objectPose = Pose{};
    Vec3 velocity(0), angular(0);
    // Velocity survives only a rebuild from dynamic to dynamic; a body that is new, kinematic or
    // switching starts at rest.
    if (b.body && !switching && !rb.isKinematic_) {
        velocity = toVec3(b.body->getLinearVelocity());
        angular = toVec3(b.body->getAngularVelocity());
    }
    // Bullet caches pairs and bounds for a body in its world, so the body is out while its shape,
    // mass and flags change.
    if (b.inWorld) {
        world_->removeRigidBody(b.body);
        b.inWorld = false;
    }

    float mass = rb.mass_;
    // Written as a negation so that NaN fails too; infinity is caught by the second test.
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (!b.badMassLogged) logWarn("physics: object '{}': mass {} is not above 0, using 1", rb.name(), mass);
        b.badMassLogged = true;
        mass = 1;
    }

    std::vector<MassPart> parts;
    for (ColliderSlot* s : b.solids) {
        Vec3 scale = s->collider->transform().lossyScale();
        if (!s->shape || scale != s->shapeScale) {
            // The old compound still points at this shape, so it is only retired here and freed
            // once that compound is gone.
            if (s->shape) b.retired.push_back(s->shape);
            buildShape(*s);
        }
        s->local = localPoseInBody(b, *s);
        s->seenVersion = s->collider->transform().version();
        captureChain(*s);
        parts.push_back({s->shape, s->local, shapeVolume(s->collider->shape(), s->shapeScale)});
    }
    const Vec3* explicitCom = rb.centerOfMass_ ? &*rb.centerOfMass_ : nullptr;
    MassFrame mf = massFrame(parts, mass, explicitCom);
    b.frame = mf.frame;
    b.autoCenterOfMass = mf.autoCenterOfMass;

    btCollisionShape* shape;
    if (b.solids.empty()) {
        shape = new btEmptyShape();
    } else {
        auto* compound = new btCompoundShape(true, static_cast<int>(b.solids.size()));
        Pose toFrame = b.frame.inverse();
        // Bullet puts a body's origin at its centre of mass, so children are stored relative to
        // the frame. With an unrotated frame at (0,1,0), a collider at (0,3,0) becomes a child at
        // (0,2,0).
        for (ColliderSlot* s : b.solids) compound->addChildShape(toBt(toFrame * s->local), s->shape);
        shape = compound;
    }
    btVector3 inertia = toBt(mf.inertia);
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        // Damping stays at zero because applyCommands() applies drag itself.
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        b.body = new btRigidBody(info);
        b.body->setUserPointer(&b.owner);
    } else {
        b.body->setCollisionShape(shape);
    }
    // The body already uses the new shape, so the old one can go. Retired children come after it,
    // since deleting a compound does not delete its children.
    delete b.shape;
    b.shape = shape;
    for (auto* r : b.retired) delete r;
    b.retired.clear();

    b.kinematic = rb.isKinematic_;
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    if (b.kinematic) {
        b.body->setMassProps(0, btVector3(0, 0, 0));
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->setMassProps(mass, inertia);
        // Forced, because the plain setter cannot leave DISABLE_DEACTIVATION, the state a formerly
        // kinematic body is in.
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0);
    }
    bool gravityOn = rb.useGravity_ && !b.kinematic;
    int bodyFlags = b.body->getFlags();
    // Set before the body joins the world, which gives its own gravity to bodies lacking this
    // flag.
    b.body->setFlags(gravityOn ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(gravityOn ? toBt(gravity) : btVector3(0, 0, 0));
    // Both the pose and the previous pose: Bullet derives a kinematic body's velocity from the two.
    btTransform pose = toBt(objectPose * b.frame);
    b.body->setCenterOfMassTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->setLinearVelocity(toBt(velocity));
    b.body->setAngularVelocity(toBt(angular));
    b.body->setInterpolationLinearVelocity(toBt(velocity));
    b.body->setInterpolationAngularVelocity(toBt(angular));
    b.body->updateInertiaTensor();
    addBodyToWorld(b.body);
    b.inWorld = true;
    b.dirty = false;
    b.seenVersion = t.version();
}

void WorldState::applyStructure() {
    // Settling homes can mark more work (a body dirty), and rebuilding bodies never marks homes;
    // joints come last, on finished bodies.
    while (structureDirty_) {
        // Cleared before the work starts, so that anything marked during this pass brings another
        // one.
        structureDirty_ = false;
        placing_.swap(unplaced_);
        unplaced_.clear();
        std::sort(placing_.begin(), placing_.end(),
                  [](const ColliderSlot* a, const ColliderSlot* b) { return a->serial < b->serial; });
        for (ColliderSlot* s : placing_) s->pending = false;
        for (ColliderSlot* s : placing_) place(*s);
        placing_.clear();
        // Bodies in serial order: the order they enter Bullet's world is the order it solves them in.
        rebuilding_.swap(dirtyBodies_);
        dirtyBodies_.clear();
        std::sort(rebuilding_.begin(), rebuilding_.end(),
                  [](const BodySlot* a, const BodySlot* b) { return a->serial < b->serial; });
        for (BodySlot* b : rebuilding_) b->dirtyListed = false;
        // A separate loop, because a joint can link two dirty bodies: all are detached before the
        // first is rebuilt.
        for (BodySlot* b : rebuilding_)
            if (b->dirty) detachJoints(*b);
        for (BodySlot* b : rebuilding_)
            if (b->dirty) rebuildBody(*b);
        rebuilding_.clear();
        // Joints without a constraint are tried again on each pass, not only the dirty ones.
        for (auto& j : joints)
            if (j->dirty || !j->constraint) settleJoint(*j);
    }
}

// Structure comes first because a new body has no btRigidBody until its rebuild, and syncBody()
// needs one.
void WorldState::prepareBody(BodySlot& b) {
    if (structureDirty_) applyStructure();
    syncBody(b, true);
}

}  // namespace engine::physics_detail
