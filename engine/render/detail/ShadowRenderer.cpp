#include "engine/render/detail/ShadowRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Model.h"
#include "engine/render/detail/InstancedQuad.h"
#include "engine/render/detail/ModelRenderer.h"
#include "engine/render/detail/ShaderSources.h"

namespace engine {

namespace {
constexpr float kStandingLift = 0.3f;   // a model standing this much above the ground plane casts on what it stands on
constexpr float kFadeHeight = 6.0f;     // world units above its ground where a shadow has faded out
constexpr float kSurfaceOffset = 0.02f; // above the surface, against z-fighting
constexpr float kMargin = 0.15f;        // world units the blob reaches beyond the footprint
}  // namespace

// The bounds of a model and of the models on the objects below it (a person's limbs), in the model's
// local space: the shadow covers the whole figure and lies under its feet.
LocalBounds shadowBounds(const Model& m, std::vector<Model*>& scratch) {
    LocalBounds b = m.localBounds();
    scratch.clear();
    m.gameObject().getComponentsInChildren<Model>(scratch);
    if (scratch.size() <= 1) return b;
    const Mat4 worldToModel = glm::inverse(m.transform().localToWorld());
    for (const Model* d : scratch) {
        if (d == &m || !d->isLive()) continue;
        LocalBounds db = d->localBounds();
        if (db.empty) continue;
        Mat4 toModel = worldToModel * d->transform().localToWorld();
        for (int i = 0; i < 8; ++i) {
            Vec3 corner(i & 1 ? db.max.x : db.min.x, i & 2 ? db.max.y : db.min.y, i & 4 ? db.max.z : db.min.z);
            Vec3 p(toModel * Vec4(corner, 1));
            if (b.empty) {
                b.min = b.max = p;
                b.empty = false;
            } else {
                b.min = glm::min(b.min, p);
                b.max = glm::max(b.max, p);
            }
        }
    }
    return b;
}

void collectBlobShadows(const std::vector<Model*>& models, const FrameView& view, std::vector<BlobShadow>& out) {
    out.clear();
    const FrameLight& light = view.light;
    std::vector<Model*> scratch;
    for (const Model* m : models) {
        if (!m->castShadow) continue;
        LocalBounds b = shadowBounds(*m, scratch);
        if (b.empty) continue;
        const Transform& t = m->transform();
        Vec3 scale = glm::abs(t.lossyScale());
        Vec3 half = (b.max - b.min) * 0.5f * scale;
        Vec3 centre = t.transformPoint((b.min + b.max) * 0.5f);
        float bottom = centre.y - half.y;
        // Standing a little above the ground plane: on a pavement, the shadow lies at its feet. Higher
        // up it is in the air, over the ground plane.
        float ground = bottom >= light.groundHeight && bottom <= light.groundHeight + kStandingLift ? bottom
                                                                                                      : light.groundHeight;
        float height = std::max(0.0f, bottom - ground);
        float opacity = light.shadowStrength * std::clamp(1.0f - height / kFadeHeight, 0.0f, 1.0f);
        if (opacity <= 0.01f) continue;
        // The blob follows the model's heading on the ground, a little larger than its footprint,
        // spreading and sliding away from the sun as the model rises.
        Vec3 right = t.right(), forward = t.forward();
        Vec2 r = glm::length(Vec2(right.x, right.z)) > 1e-3f ? glm::normalize(Vec2(right.x, right.z)) : Vec2(1, 0);
        Vec2 f = glm::length(Vec2(forward.x, forward.z)) > 1e-3f ? glm::normalize(Vec2(forward.x, forward.z))
                                                                   : Vec2(-r.y, r.x);
        float spread = 1.2f + height * 0.08f;
        Vec2 slide = -Vec2(light.toLight.x, light.toLight.z) / std::max(light.toLight.y, 0.3f) * std::min(height, 3.0f) * 0.5f;
        Vec3 ground3(centre.x + slide.x, ground + kSurfaceOffset, centre.z + slide.y);
        // A soft margin beyond the footprint, so that thin figures (people) still get a blob.
        float halfLength = half.z * spread + kMargin, halfWidth = half.x * spread + kMargin;
        if (!view.sees(ground3, std::max(halfLength, halfWidth))) continue;
        BlobShadow s;
        s.centre = Vec4(ground3, opacity);
        s.axes = Vec4(f * halfLength, r * halfWidth);
        out.push_back(s);
    }
}

ShadowRenderer::~ShadowRenderer() {
    if (cornerBuffer_) glDeleteBuffers(1, &cornerBuffer_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ShadowRenderer::init(bool gles, std::string& error) {
    if (!program_.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, gles, error)) return false;
    makeInstancedQuad(vao_, cornerBuffer_, instanceBuffer_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BlobShadow), reinterpret_cast<void*>(0));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BlobShadow), reinterpret_cast<void*>(sizeof(Vec4)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

int ShadowRenderer::draw(const FrameView& view, const std::vector<BlobShadow>& shadows) {
    if (shadows.empty()) return 0;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.size() * sizeof(BlobShadow)), shadows.data(),
                 GL_STREAM_DRAW);
    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    setLightUniforms(program_, view);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(shadows.size()));
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return 1;
}

SkyRenderer::~SkyRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyRenderer::init(bool gles, std::string& error) {
    if (!program_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, gles, error)) return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

int SkyRenderer::draw(const FrameView& view) {
    if (!view.light.drawSky) return 0;
    program_.use();
    Mat4 inverse = glm::inverse(view.viewProj);
    glUniformMatrix4fv(program_.uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(program_.uniform("uCameraPos"), 1, glm::value_ptr(view.cameraPosition));
    glUniform3fv(program_.uniform("uSkyColor"), 1, glm::value_ptr(view.light.skyColor));
    glUniform3fv(program_.uniform("uHorizonColor"), 1, glm::value_ptr(view.light.fogColor));
    // After the opaque models, at the far plane: only the pixels nothing covers are shaded.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    return 1;
}

}  // namespace engine
