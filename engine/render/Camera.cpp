/*
 * Keeps a live camera listed in the engine's RenderRegistry and derives its matrices on demand
 * from its transform and lens fields. Nothing is cached here, so a changed field shows in the next
 * call. main() picks from the registry's list, and worldToScreen() chains view and projection
 * using the registry's screen size.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/detail/RenderRegistry.h"

namespace engine {

void Camera::describe(Fields<Camera>& f) {
    f.field("fieldOfView", &Camera::fieldOfView);
    f.field("nearClip", &Camera::nearClip);
    f.field("farClip", &Camera::farClip);
    f.field("backgroundColor", &Camera::backgroundColor);
    f.field("isMain", &Camera::isMain);
}

void Camera::onLive() { RenderRegistry::add(engine(), this); }
void Camera::onUnlive() { RenderRegistry::remove(engine(), this); }

Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    return e ? main(*e) : nullptr;
}

Camera* Camera::main(const Engine& engine) {
    RenderRegistry* r = RenderRegistry::find(engine);
    if (!r || r->cameras.empty()) return nullptr;
    for (Camera* c : r->cameras)
        if (c->isMain) return c;
    return r->cameras.front();
}

Vec3 Camera::forward() const { return transform().forward(); }
Vec3 Camera::up() const { return transform().up(); }

Mat4 Camera::viewMatrix() const {
    Mat4 world = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // Left-handed: camera space looks down +z, which the OpenGL clip space wants as -z.
    float nearZ = nearClip > 1e-4f ? nearClip : 1e-4f;
    // The far plane is kept beyond the near one because the projection divides by their distance:
    // with both set to 0.3, far becomes 0.3003.
    float farZ = farClip > nearZ * 1.001f ? farClip : nearZ * 1.001f;
    float fov = glm::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0 ? aspect : 1.0f, nearZ, farZ);
}

Vec2 Camera::screenSize() const {
    RenderRegistry* r = RenderRegistry::find(engine());
    return r ? r->screenSize : Vec2(540, 960);
}

std::optional<Vec2> Camera::worldToScreen(const Vec3& world) const {
    Vec2 screen = screenSize();
    Vec4 clip = projectionMatrix(screen.x / screen.y) * viewMatrix() * Vec4(world, 1.0f);
    // w is the point's depth ahead of the camera, so dividing by a negative value would mirror the
    // position.
    if (clip.w <= 1e-6f) return std::nullopt;
    Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    // NDC y points up and window y down, hence the flip: NDC (-1, 1) maps to (0, 0).
    return Vec2((ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y);
}

}  // namespace engine
