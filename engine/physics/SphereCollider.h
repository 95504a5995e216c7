#pragma once
// A sphere collider around `center`.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    // --- Serialized fields ----------------------------------------------------------------------
    float radius_ = 0.5f;  ///< "radius" (local units, before scale)

public:
    static void describe(Fields<SphereCollider>& f);

    // --- Commands -------------------------------------------------------------------------------
    float radius() const { return radius_; }
    void setRadius(float r);
    ColliderShape shape() const override;
};

}  // namespace engine
