/*
 * Keeps the scene hierarchy and turns local poses into world poses. Setters store only local
 * values, converting world input through the parent, and then call invalidate(), which marks the
 * whole subtree dirty. Reading a world position, rotation or matrix goes through updateWorld(),
 * which rebuilds the cache from the parent's and so brings dirty ancestors up to date first. A
 * change to a local value or to parent_ must be followed by invalidate(), or readers keep getting
 * the old cache.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/TransformWatch.h"

namespace engine {

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Walks down one name at a time: "Wheels/FrontLeft" splits at 6 into "Wheels" and the rest
// "FrontLeft". Empty parts and "." are skipped, so an empty path gives this transform itself.
// Among children of the same name the first wins, and the search never goes back to try a later
// one.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().name() == part) { next = c; break; }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

// The walk starts at this transform, so it counts as a child of itself; setParent relies on that
// to refuse a transform as its own parent.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // A set parent_ must mean that this transform is in the parent's children_, since erasing at
    // end() is undefined.
    sib.erase(std::find(sib.begin(), sib.end(), this));
    parent_ = nullptr;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->isChildOf(*this)) return;  // would make a loop: refused
    // The world pose is read before the links change, because lossyScale() and a dirty cache are
    // worked out through the current parent_.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    detachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            Quat pr = parent_->rotation();
            Vec3 ps = parent_->lossyScale();
            localRotation_ = glm::normalize(glm::inverse(pr) * wr);
            localPosition_ = parent_->inverseTransformPoint(wp);
            // Divides the parent's scale out per axis: a world scale of 3 under a parent of 2
            // gives a local 1.5. An axis where the parent's scale is 0 can't be divided and takes
            // the world value.
            localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    invalidate();
    // Runs once links and pose are final, so both calls see the new hierarchy. A root has no
    // parent to switch it off, hence the true.
    gameObject().engine().reparented(gameObject());
    gameObject().refreshActive(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

void Transform::invalidate() {
    worldDirty_ = true;
    // There is no early exit when already dirty: version_ has to grow at each change, even if
    // nobody read the world pose in between.
    ++version_;
    if (watch_) watch_->moved();
    for (Transform* c : children_) c->invalidate();
}

void Transform::updateWorld() const {
    if (!worldDirty_) return;
    // translate * rotate * scale, written out: the rotation's columns scaled, the position last
    // (the same numbers as the three matrix products, without them).
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    Mat4 local;
    local[0] = Vec4(r[0] * localScale_.x, 0);
    local[1] = Vec4(r[1] * localScale_.y, 0);
    local[2] = Vec4(r[2] * localScale_.z, 0);
    local[3] = Vec4(localPosition_, 1);
    if (parent_) {
        // Asking the parent for its matrix updates it first, recursively up to the nearest clean
        // ancestor.
        localToWorld_ = parent_->localToWorld() * local;
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldPosition_ = Vec3(localToWorld_[3]);
    worldDirty_ = false;
}

const Mat4& Transform::localToWorld() const {
    updateWorld();
    return localToWorld_;
}

Vec3 Transform::position() const {
    updateWorld();
    return worldPosition_;
}

Quat Transform::rotation() const {
    updateWorld();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    // Multiplies scales axis by axis up to the root, ignoring rotations; it is worked out at each
    // call, not cached.
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    invalidate();
}

void Transform::setRotation(const Quat& q) {
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    invalidate();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    invalidate();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    invalidate();
}

void Transform::setLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    Quat r = glm::normalize(q);
    if (p == localPosition_ && r == localRotation_) return;
    localPosition_ = p;
    localRotation_ = r;
    invalidate();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    invalidate();
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    // A target this close gives no usable direction, so the rotation stays as it is.
    if (glm::length(d) < 1e-6f) return;
    setRotation(lookRotation(d, up));
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1));
}

}  // namespace engine
