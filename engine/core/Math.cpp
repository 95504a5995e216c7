#include "engine/core/Math.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // fmod can hand back 360 itself for tiny negative inputs once rounded.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Quat fromEuler(const Vec3& d) {
    Quat qx = glm::angleAxis(d.x * kDeg, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(d.y * kDeg, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(d.z * kDeg, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vec3 toEuler(const Quat& qIn) {
    // R = Ry * Rx * Rz. Its third column is Ry*Rx*(0,0,1) = (sy*cx, -sx, cy*cx),
    // and its second row is (cx*sz, cx*cz, -sx).
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // column major: m[col][row]
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: looking straight up or down, put the whole turn into y.
        x = sx > 0 ? 1.5707963f : -1.5707963f;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return Vec3(wrap360(x / kDeg), wrap360(y / kDeg), wrap360(z / kDeg));
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (glm::length(forwardIn) < 1e-6f) return identityRotation();
    Vec3 f = glm::normalize(forwardIn);
    Vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);  // forward parallel to up
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Vec3 rotateTowards(const Vec3& from, const Vec3& to, float maxRadians, float maxLengthDelta) {
    float lenFrom = glm::length(from), lenTo = glm::length(to);
    if (lenFrom < 1e-6f || lenTo < 1e-6f) return moveTowards(from, to, maxLengthDelta);
    Vec3 a = from / lenFrom, b = to / lenTo;
    float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    float newLen = lenFrom + std::clamp(lenTo - lenFrom, -maxLengthDelta, maxLengthDelta);
    if (angle <= maxRadians) return b * newLen;
    Vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: turn about any axis at right angles to `from`.
        axis = glm::cross(a, Vec3(0, 1, 0));
        if (glm::length(axis) < 1e-6f) axis = glm::cross(a, Vec3(1, 0, 0));
    }
    axis = glm::normalize(axis);
    Vec3 dir = glm::angleAxis(maxRadians, axis) * a;
    return dir * newLen;
}

Color hsvToRgb(float h, float s, float v) {
    h = h - std::floor(h);
    if (h < 0) h += 1;
    float hh = h * 6.0f;
    int i = static_cast<int>(hh) % 6;
    float f = hh - std::floor(hh);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

}  // namespace engine
