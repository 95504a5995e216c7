#pragma once
// A capsule collider: a cylinder with half-sphere caps along one local axis.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    // --- Serialized fields ----------------------------------------------------------------------
    float radius_ = 0.5f;  ///< "radius" (local units, before scale)
    float height_ = 2;     ///< "height": full length, caps included; never shorter than 2 * radius
    int direction_ = 1;    ///< "direction": the axis, 0 x, 1 y, 2 z

public:
    static void describe(Fields<CapsuleCollider>& f);

    // --- Commands -------------------------------------------------------------------------------
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);
    ColliderShape shape() const override;
};

}  // namespace engine
