/*
 * Converts vectors, quaternions and poses between the engine's math types and Bullet's, value by
 * value.
 */
#include "engine/physics/detail/BulletConvert.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine::physics_detail {

btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
Vec3 toVec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
// Quat takes w first while btQuaternion takes it last, so the order differs between the two
// directions.
Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
Pose toPose(const btTransform& t) { return {toVec3(t.getOrigin()), toQuat(t.getRotation())}; }

}  // namespace engine::physics_detail
