#pragma once
// Internal to engine/physics: a rigid transform (position and rotation, no scale) in world units,
// the currency between transforms and Bullet's bodies.
#include "engine/core/detail/EngineOnly.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine::physics_detail {

struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation = identityRotation();

    Vec3 apply(const Vec3& p) const { return position + rotation * p; }
    Pose operator*(const Pose& o) const { return {apply(o.position), glm::normalize(rotation * o.rotation)}; }
    Pose inverse() const {
        Quat inv = glm::conjugate(rotation);
        return {inv * -position, inv};
    }
};

inline bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool finite(const Pose& p) { return finite(p.position) && finite(p.rotation); }

}  // namespace engine::physics_detail
