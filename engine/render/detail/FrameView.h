#pragma once
// What one frame is drawn from: the camera's matrices and the scene's light, resolved once.
#include "engine/core/detail/EngineOnly.h"

#include <array>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class SceneLighting;

struct FrameLight {
    Vec3 toLight{0, 1, 0};   // unit, toward the sun
    Vec3 lightColor{0.75f, 0.72f, 0.66f};  // colour times intensity
    Vec3 ambientSky{0.62f, 0.66f, 0.76f};
    Vec3 ambientGround{0.45f, 0.42f, 0.40f};
    Vec3 fogColor{0.78f, 0.87f, 0.96f};
    float fogStart = 45, fogEnd = 160;
    Vec3 skyColor{0.42f, 0.68f, 0.96f};
    bool drawSky = true;
    float groundHeight = 0;
    float shadowStrength = 0.45f;
};

struct FrameView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProj{1.0f};
    Vec3 cameraPosition{0, 0, 0};
    Vec4 clearColor{0.55f, 0.78f, 0.96f, 1};
    std::array<Vec4, 6> frustum{};   // planes (normal xyz, distance w), inside where dot >= 0
    FrameLight light;

    /// A sphere at least partly inside the view.
    bool sees(const Vec3& centre, float radius) const {
        for (const Vec4& p : frustum)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

/// The view from `camera` onto a screen of `aspect` = width / height, lit by `lighting` (nullptr:
/// the default light).
FrameView makeFrameView(const Camera& camera, float aspect, const SceneLighting* lighting);
FrameLight makeFrameLight(const SceneLighting* lighting);

}  // namespace engine
