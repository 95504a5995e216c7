#pragma once
// Position, rotation and scale of a scene object, local to its parent, and the hierarchy.
// World values are derived from the parents on demand and cached.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace core_detail {
struct TransformWatch;
void setWatch(Transform&, TransformWatch*);
TransformWatch* watchOf(const Transform&);
void dropWatch(TransformWatch&);
}  // namespace core_detail

class Transform final : public Component {
public:
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return children_.at(i); }
    Transform* root();
    /// A descendant by a '/'-separated path of names ("Wheels/FrontLeft"); nullptr if none.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

    /// Re-parents this transform (nullptr: a root). With `worldPositionStays` the world pose is kept
    /// and the local pose recomputed (exact for uniform scales); otherwise the local pose is kept.
    /// A parent inside this transform's own subtree is refused. Moved under an object being destroyed,
    /// the object is destroyed with it.
    void setParent(Transform* newParent, bool worldPositionStays = true);

    // World space.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(fromEuler(degrees)); }
    Vec3 lossyScale() const;

    // Local space (relative to the parent).
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(fromEuler(degrees)); }
    /// Both at once: one change of the world pose for the children to follow. Setting the same
    /// values as the last time changes nothing (its version stays).
    void setLocalPositionAndRotation(const Vec3& p, const Quat& q);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);

    // Directions in world space.
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    /// Turns the transform so that its forward points at `target` (world), with `up` as its up.
    void lookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

    const Mat4& localToWorld() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

    /// Grows whenever this transform's world pose may have changed (also through a parent). Physics and
    /// rendering compare it with the value they saw last.
    uint64_t version() const { return version_; }

private:
    friend class GameObject;
    friend class Engine;
    friend void core_detail::setWatch(Transform&, core_detail::TransformWatch*);
    friend core_detail::TransformWatch* core_detail::watchOf(const Transform&);
    friend void core_detail::dropWatch(core_detail::TransformWatch&);
    Transform() = default;
    void invalidate();
    void updateWorld() const;
    void detachFromParent();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = identityRotation();
    Vec3 localScale_{1, 1, 1};

    mutable bool worldDirty_ = true;
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Quat worldRotation_ = identityRotation();
    mutable Mat4 localToWorld_{1.0f};
    uint64_t version_ = 1;
    core_detail::TransformWatch* watch_ = nullptr;  ///< an engine part's note (detail/TransformWatch.h)
};

}  // namespace engine
