/*
 * Turns a camera and optional scene lighting into the plain values a frame is drawn with.
 * makeFrameView() builds the matrices, takes its light from makeFrameLight(), and derives the
 * planes that FrameView::sees() culls against. Nothing is kept between calls.
 */
#include "engine/render/detail/FrameView.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneLighting.h"

namespace engine {

namespace {
Vec3 rgb(const Color& c) { return Vec3(c.r, c.g, c.b); }
}  // namespace

FrameLight makeFrameLight(const SceneLighting* s) {
    FrameLight l;
    SceneLighting defaults;   // never live: only its field defaults are read
    const SceneLighting& src = s ? *s : defaults;
    Vec3 dir = src.lightDirection;
    // The direction is the way the light travels, so it is negated: (0, -2, 0) becomes (0, 1, 0).
    // A near-zero vector can't be normalized and falls back to straight up.
    l.toLight = glm::length(dir) > 1e-6f ? -glm::normalize(dir) : Vec3(0, 1, 0);
    l.lightColor = rgb(src.lightColor) * src.lightIntensity;
    l.ambientSky = rgb(src.ambientColor);
    l.ambientGround = rgb(src.groundAmbientColor);
    l.fogColor = rgb(src.fogColor);
    l.fogStart = src.fogStart;
    l.fogEnd = src.fogEnd;
    l.skyColor = rgb(src.skyColor);
    // The alpha of the sky colour acts as a switch here, not as a blend factor.
    l.drawSky = src.skyColor.a > 0;
    l.groundHeight = src.groundHeight;
    l.shadowStrength = clamp01(src.shadowStrength);
    return l;
}

FrameView makeFrameView(const Camera& camera, float aspect, const SceneLighting* lighting) {
    FrameView v;
    v.view = camera.viewMatrix();
    v.projection = camera.projectionMatrix(aspect);
    v.viewProj = v.projection * v.view;
    v.cameraPosition = camera.transform().position();
    const Color& bg = camera.backgroundColor;
    v.clearColor = Vec4(bg.r, bg.g, bg.b, 1);
    v.light = makeFrameLight(lighting);
    // Frustum planes from the rows of the view-projection matrix (Gribb and Hartmann).
    Mat4 m = glm::transpose(v.viewProj);
    // GLM stores columns, so after the transpose m[i] is row i. Clip space keeps -w <= x <= w,
    // which gives row 3 plus or minus row 0, and likewise for y and z.
    v.frustum = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    // With unit normals the plane equation yields a true distance, which sees() compares with a
    // radius.
    for (Vec4& p : v.frustum) p /= glm::length(Vec3(p));
    return v;
}

}  // namespace engine
