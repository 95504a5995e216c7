#pragma once
// Internal to engine/physics: conversions between the engine's math and Bullet's. Bullet's types are
// only declared here; the .cpp files that call these include Bullet's headers.
#include "engine/core/detail/EngineOnly.h"

#include "engine/core/Math.h"
#include "engine/physics/detail/Pose.h"

class btVector3;
class btQuaternion;
class btTransform;

namespace engine::physics_detail {

btVector3 toBt(const Vec3& v);
btQuaternion toBt(const Quat& q);
btTransform toBt(const Pose& p);
Vec3 toVec3(const btVector3& v);
Quat toQuat(const btQuaternion& q);
Pose toPose(const btTransform& t);

}  // namespace engine::physics_detail
