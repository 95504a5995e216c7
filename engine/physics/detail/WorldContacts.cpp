// Touches found after a step, and the contact hooks called for them.
#include <algorithm>
#include <chrono>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics_detail {

namespace {

// Orders pairs by first serial, then second. The sort and the walk in gatherContacts must share
// this order, or matching pairs would slip past each other.
bool pairLess(uint64_t a0, uint64_t b0, uint64_t a1, uint64_t b1) { return a0 != a1 ? a0 < a1 : b0 < b1; }

/// Switched on, on an active object that is not being destroyed.
Collider* usable(const Ref<Collider>& ref) {
    Collider* c = ref.get();
    if (!c || !c->isLive() || !c->enabled()) return nullptr;
    if (c->gameObject().isDestroying() || !c->gameObject().activeInHierarchy()) return nullptr;
    return c;
}

// A collider without a body counts as standing still.
Vec3 bodyVelocity(const ColliderSlot* s) {
    return s->body ? s->body->velocityBeforeStep : Vec3(0);
}

}  // namespace

// Collects this step's contact points, sorts them by collider pair, then compares the pairs with
// those of the last step to find which began and which ended. Events not yet dispatched are
// dropped here, so dispatch has to run before the next call.
void WorldState::gatherContacts() {
    hits_.clear();
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet also keeps points for shapes that are merely close, with the gap as a
            // positive distance.
            if (pt.getDistance() >= kTouchDistance) continue;
            ColliderSlot* a = slotOf(m->getBody0(), pt.m_index0);
            ColliderSlot* b = slotOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b || !a->collider || !b->collider) continue;
            ContactHit h;
            h.point.point = toVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            h.point.normal = toVec3(pt.m_normalWorldOnB);  // from B toward A
            h.point.separation = pt.getDistance();
            // Bullet may name the two bodies in either order. Putting the lower serial first gives
            // a pair a single key; the normal is flipped along with the swap, so it still points
            // from b toward a.
            if (a->serial > b->serial) {
                std::swap(a, b);
                h.point.normal = -h.point.normal;
            }
            h.a = a;
            h.b = b;
            h.serialA = a->serial;
            h.serialB = b->serial;
            // std::sort does not keep equal elements in order, so this number breaks ties and a
            // pair's points stay in the order they were found.
            h.order = static_cast<uint32_t>(hits_.size());
            hits_.push_back(h);
        }
    }
    std::sort(hits_.begin(), hits_.end(), [](const ContactHit& x, const ContactHit& y) {
        if (x.serialA != y.serialA || x.serialB != y.serialB) return pairLess(x.serialA, x.serialB, y.serialA, y.serialB);
        return x.order < y.order;
    });

    // Walk the touching pairs of the last step and of this one together, both ordered by serials.
    events_.clear();
    enters_.clear();
    nextTouching_.clear();
    size_t p = 0, h = 0;
    auto exitOf = [&](const TouchingPair& old) {
        // Only a collision pair whose colliders are both still there reports its end.
        if (old.trigger) return;
        Collider* a = usable(old.a);
        Collider* b = usable(old.b);
        // A collider whose slot has been replaced since the last step carries another serial, and
        // the old pair's end is not reported for it.
        if (!a || !b || !a->slot_ || a->slot_->serial != old.serialA || !b->slot_ || b->slot_->serial != old.serialB)
            return;
        ContactEvent e;
        e.kind = ContactEvent::Kind::CollisionExit;
        e.a = old.a;
        e.b = old.b;
        e.serialA = old.serialA;
        e.serialB = old.serialB;
        e.velocityA = bodyVelocity(a->slot_);
        e.velocityB = bodyVelocity(b->slot_);
        events_.push_back(std::move(e));
    };
    // With old pairs (1,2) and (3,4) and hits on (1,2) and (2,5), the walk finds (1,2) still
    // touching, then (2,5) new, then (3,4) ended.
    while (h < hits_.size() || p < touching_.size()) {
        // A pair can have several points; h to end spans them, and they make one event.
        size_t end = h;
        while (end < hits_.size() && hits_[end].serialA == hits_[h].serialA && hits_[end].serialB == hits_[h].serialB)
            ++end;
        bool haveHit = h < hits_.size();
        bool haveOld = p < touching_.size();
        // Both lists ascend, so an old pair that sorts before the current hit cannot turn up
        // later: it has stopped touching.
        if (haveOld && (!haveHit || pairLess(touching_[p].serialA, touching_[p].serialB, hits_[h].serialA,
                                               hits_[h].serialB))) {
            exitOf(touching_[p++]);
            continue;
        }
        const ContactHit& first = hits_[h];
        bool trigger = first.a->trigger || first.b->trigger;
        bool known = haveOld && touching_[p].serialA == first.serialA && touching_[p].serialB == first.serialB;
        if (known) {
            ++p;
        } else {
            ContactEvent e;
            e.kind = trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter;
            e.a = Ref<Collider>(first.a->collider);
            e.b = Ref<Collider>(first.b->collider);
            e.serialA = first.serialA;
            e.serialB = first.serialB;
            // Trigger events carry no contact points.
            if (!trigger)
                for (size_t k = h; k < end; ++k) e.contacts.push_back(hits_[k].point);
            e.velocityA = bodyVelocity(first.a);
            e.velocityB = bodyVelocity(first.b);
            enters_.push_back(std::move(e));
        }
        // Pairs already known are recorded again too, with the trigger flag of this step; that
        // flag decides whether their end is reported later.
        nextTouching_.push_back({first.serialA, first.serialB, Ref<Collider>(first.a->collider),
                                 Ref<Collider>(first.b->collider), trigger});
        h = end;
    }
    // The new list was built in sorted order, which the next step's walk relies on.
    touching_.swap(nextTouching_);
    // Enters go in after the exits, so hooks hear of ended touches before new ones.
    for (auto& e : enters_) events_.push_back(std::move(e));
}

// Drops the touching pairs without reporting exits. Pairs still in contact at the next
// gatherContacts count as new and enter again.
void WorldState::forgetContacts() {
    touching_.clear();
    events_.clear();
    hits_.clear();
}

// Calls the hooks for the gathered events, once from the side of each collider. Hooks can disable
// or destroy what an event refers to, so its validity is checked again before each call.
void WorldState::dispatch() {
    auto t0 = std::chrono::steady_clock::now();
    // Hooks may ask for a query, never for a step: the events of this step stay put meanwhile.
    dispatching_.clear();
    // The loop runs over its own list, so a change to events_ during a hook does not disturb it.
    dispatching_.swap(events_);
    for (const ContactEvent& e : dispatching_) {
        auto reportable = [&] {
            Collider* a = usable(e.a);
            Collider* b = usable(e.b);
            return a && b && a->slot_ && a->slot_->serial == e.serialA && b->slot_ && b->slot_->serial == e.serialB;
        };
        for (int side = 0; side < 2; ++side) {
            if (!reportable()) break;
            Collider* self = side == 0 ? e.a.get() : e.b.get();
            Collider* other = side == 0 ? e.b.get() : e.a.get();
            Collision collision;
            if (e.kind != ContactEvent::Kind::TriggerEnter) {
                collision.collider = other;
                collision.gameObject = &other->gameObject();
                collision.rigidbody = other->attachedRigidbody();
                collision.transform = collision.rigidbody ? &collision.rigidbody->transform() : &other->transform();
                collision.contacts = e.contacts;
                // Stored normals point toward a. Flipping them for b's side makes them point
                // toward the receiving collider in both cases.
                if (side == 1)
                    for (auto& c : collision.contacts) c.normal = -c.normal;
                // The other's velocity as seen from the receiver: if A moves at 10 and B stands
                // still, A is told -10 and B +10.
                collision.relativeVelocity = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            }
            Rigidbody* body = self->attachedRigidbody();
            GameObject* receivers[2] = {body ? &body->gameObject() : nullptr, &self->gameObject()};
            // When body and collider share an object, it must hear of the event only once.
            // Otherwise the body's object comes first, then the collider's.
            if (receivers[0] == receivers[1]) receivers[1] = nullptr;
            for (GameObject* obj : receivers) {
                if (!obj) continue;
                // Index loop: a hook may add components to the object.
                for (size_t i = 0; i < obj->components().size(); ++i) {
                    auto* b = dynamic_cast<Behaviour*>(obj->components()[i].get());
                    if (!b) continue;
                    // An earlier hook may have removed or switched off either collider, and
                    // `other` and `collision` still point at them.
                    if (!reportable()) break;
                    // Checked per component, since a hook just called may have deactivated the
                    // object, or added a behaviour that is not created yet.
                    if (!b->isCreated() || obj->isDestroying() || !obj->activeInHierarchy()) continue;
                    switch (e.kind) {
                        case ContactEvent::Kind::TriggerEnter: b->OnTriggerEnter(*other); break;
                        case ContactEvent::Kind::CollisionEnter: b->OnCollisionEnter(collision); break;
                        case ContactEvent::Kind::CollisionExit: b->OnCollisionExit(collision); break;
                    }
                }
            }
        }
    }
    dispatching_.clear();
    // The time spent inside the hooks is included.
    timings.dispatchSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace engine::physics_detail
