#pragma once
// A box collider: an axis-aligned box in its object's local space, `size` its full edge lengths.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    // --- Serialized fields ----------------------------------------------------------------------
    Vec3 size_{1, 1, 1};  ///< "size": full edge lengths (local units, before scale)

public:
    static void describe(Fields<BoxCollider>& f);

    // --- Commands -------------------------------------------------------------------------------
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s);
    ColliderShape shape() const override;
};

}  // namespace engine
