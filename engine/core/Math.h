#pragma once
// Vectors, rotations and colours as the game sees them.
//
// World axes: x sideways (positive to the right), y up, z forward along the road.
// Euler angles are in degrees, each in 0..360, applied z first, then x, then y (a rotation about y
// turns +z toward +x; a rotation about z turns +x toward +y; a rotation about x turns +y toward +z).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Colour with r, g, b, a in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

inline Quat identityRotation() { return Quat(1, 0, 0, 0); }

/// Rotation from Euler angles in degrees (z, then x, then y).
Quat fromEuler(const Vec3& degrees);
/// Euler angles in degrees, each in 0..360, of a rotation (the inverse of fromEuler).
Vec3 toEuler(const Quat& q);
/// Rotation that looks along `forward` with `up` as the up direction.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
/// (v - a) / (b - a) clamped to 0..1; 0 when a == b.
inline float inverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
/// The vector shortened to `maxLength` when it is longer.
inline Vec3 clampLength(const Vec3& v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}
/// Moves `from` toward `to` by at most `maxDistance`, without overshooting.
inline Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxDistance) {
    Vec3 d = to - from;
    float len = glm::length(d);
    if (len <= maxDistance || len == 0) return to;
    return from + d / len * maxDistance;
}
/// Turns `from` toward `to` by at most `maxRadians` and changes its length by at most `maxLengthDelta`.
Vec3 rotateTowards(const Vec3& from, const Vec3& to, float maxRadians, float maxLengthDelta);

/// Colour from hue, saturation and value (each 0..1), alpha 1.
Color hsvToRgb(float h, float s, float v);

}  // namespace engine
