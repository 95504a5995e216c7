#pragma once
// A collider: the solid (or trigger) shape of a scene object, in the object's local space.
//
// Where a collider belongs:
//   - on an object with a Rigidbody, or on any child of one, it is part of the nearest body above it
//     (the wheels under the vehicle are part of the vehicle's body);
//   - without a body above it, it is static: it never moves by itself, but moving its object through
//     the transform moves it (traffic cars, the eraser, peeps).
// Switching the collider off (Component::setEnabled), deactivating or destroying its object takes it
// out of the world at once: it reports nothing more and queries no longer find it.
//
// Who touches whom (the usual rules):
//   - solid against solid: reported (collision enter / exit) when at least one side is a dynamic
//     (non-kinematic) body; two static colliders, a kinematic body and a static collider, or two
//     kinematic bodies never touch;
//   - a trigger against anything: reported (trigger enter) when at least one side has a body, dynamic
//     or kinematic. A trigger volume that must notice static colliders (the eraser behind the
//     vehicle, a car turner, the shop door) therefore carries a kinematic Rigidbody;
//   - colliders of the same body never touch each other.
//
// Scale: box sizes, radii, heights and the centre offset follow the object's world scale (a sphere
// takes the largest axis, a capsule's radius the larger of the two axes across it).
#include <string>
#include <string_view>

#include "engine/content/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderSlot;
class WorldState;
}  // namespace physics_detail

/// A collider's geometry in its object's local space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};   ///< box: full edge lengths
    float radius = 0.5f;  ///< sphere and capsule
    float height = 2;     ///< capsule: full length along its axis, caps included
    int direction = 1;    ///< capsule axis: 0 x, 1 y, 2 z
};

class Collider : public Component {
protected:
    // --- Serialized fields (shared by every collider type) ---------------------------------------
    bool isTrigger_ = false;     ///< "isTrigger": reports trigger enters instead of colliding
    Vec3 center_{0, 0, 0};       ///< "center": offset of the shape in the object's local space
    float friction_ = 0.6f;      ///< "friction": 0 slides freely; a touch takes the smaller of the two
    float bounciness_ = 0;       ///< "bounciness": 0..1; a touch takes the larger of the two

    template <class T> static void describeCollider(Fields<T>& f) {
        f.template field<bool>("isTrigger", &T::isTrigger_);
        f.template field<Vec3>("center", &T::center_);
        f.template field<float>("friction", &T::friction_);
        f.template field<float>("bounciness", &T::bounciness_);
    }

    // --- Hooks ----------------------------------------------------------------------------------
    void onLive() override;
    void onUnlive() override;

public:
    ~Collider() override;

    // --- Commands -------------------------------------------------------------------------------
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    /// The body this collider is part of: the nearest live Rigidbody on its object or a parent;
    /// nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// The object's physics layer (0..31) and tag.
    int layer() const;
    const std::string& tag() const;
    bool compareTag(std::string_view t) const;

    /// The geometry, local to the object and unscaled.
    virtual ColliderShape shape() const = 0;
    /// Axis-aligned world bounds of the shape at its object's pose and scale, as the world builds it;
    /// also for a collider that is not in the world (switched off, or on a template's scratch copy).
    void worldBounds(Vec3& min, Vec3& max) const;

protected:
    /// Subclasses call this after a size change at run time.
    void shapeChanged();

private:
    friend class physics_detail::WorldState;
    physics_detail::ColliderSlot* slot_ = nullptr;  // while the collider is in the world
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
