/*
 * Turns trail ribbons into flat triangles on the CPU, and draws these and debug lines with one
 * shader and one vertex buffer. buildTrailTriangles() needs no GL; its output goes to
 * drawTrails(). Both public draws set their blend and depth state, call draw() to upload and issue
 * the vertices, then put the state back. init() must have succeeded before anything is drawn.
 */
#include "engine/render/detail/ColorRenderer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/TrailRenderer.h"
#include "engine/render/detail/ModelRenderer.h"
#include "engine/render/detail/ShaderSources.h"

namespace engine {

namespace {
constexpr float kTrailLift = 0.015f;   // above the surface it was drawn on, against z-fighting
}

// `now` must come from the same clock as the points' times. `out` is cleared first, so the caller
// can reuse one vector and keep its capacity. A ribbon of n points gives (n - 1) * 6 vertices.
void buildTrailTriangles(const std::vector<TrailRenderer*>& trails, double now, std::vector<ColorVertex>& out) {
    out.clear();
    for (const TrailRenderer* t : trails) {
        // The floor keeps a zero lifetime from dividing by zero below.
        float life = std::max(t->lifetime, 1e-3f);
        float halfWidth = t->width * 0.5f;
        for (const auto& ribbon : t->ribbons()) {
            if (ribbon.size() < 2) continue;
            ColorVertex prevLeft{}, prevRight{};
            bool havePrev = false;
            for (size_t i = 0; i < ribbon.size(); ++i) {
                const Vec3& p = ribbon[i].position;
                // The direction runs from the previous point to the next one, which smooths
                // corners; at either end the point itself stands in for the missing neighbour. A
                // new ribbon's two points coincide, so the direction is zero and the fixed side
                // vector is used.
                Vec3 ahead = ribbon[std::min(i + 1, ribbon.size() - 1)].position;
                Vec3 behind = ribbon[i > 0 ? i - 1 : 0].position;
                Vec3 d = ahead - behind;
                d.y = 0;
                // Flat on the ground: the ribbon's width runs across its path in the horizontal plane.
                Vec3 side = glm::length(d) > 1e-5f ? glm::normalize(Vec3(d.z, 0, -d.x)) : Vec3(1, 0, 0);
                float age = static_cast<float>(now - ribbon[i].time);
                // With a lifetime of 5 and an age of 2, fade is 0.6, so a colour alpha of 0.7
                // becomes 0.42. The clamp covers the expired point a ribbon keeps as its tail.
                float fade = std::clamp(1.0f - age / life, 0.0f, 1.0f);
                Vec4 c(t->color.r, t->color.g, t->color.b, t->color.a * fade);
                Vec3 lifted = p + Vec3(0, kTrailLift, 0);
                ColorVertex left{lifted - side * halfWidth, c}, right{lifted + side * halfWidth, c};
                if (havePrev) {
                    // Two triangles join this pair of edge points to the previous pair; the first
                    // point has none and only sets the start.
                    out.insert(out.end(), {prevLeft, prevRight, right, prevLeft, right, left});
                }
                prevLeft = left;
                prevRight = right;
                havePrev = true;
            }
        }
    }
}

// The GL context must still be current here. The zero checks make this harmless when init() never
// got as far as creating the objects.
ColorRenderer::~ColorRenderer() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ColorRenderer::init(bool gles, std::string& error) {
    if (!program_.build("color", shaders::kColorVertex, shaders::kColorFragment, gles, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so both
    // must be bound before the attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, color)));
    glBindVertexArray(0);
    return true;
}

int ColorRenderer::draw(GLenum mode, const FrameView& view, const Mat4& viewProj,
                        const std::vector<ColorVertex>& vertices, bool fog) {
    if (vertices.empty()) return 0;
    // The vertex array does not restore the GL_ARRAY_BUFFER binding, so the buffer is bound again
    // for the upload. glBufferData replaces the whole contents each time, so trails and lines can
    // share it.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColorVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    // glUniform calls act on the program in use, so this comes before them.
    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    setLightUniforms(program_, view);
    glUniform1f(program_.uniform("uUseFog"), fog ? 1.0f : 0.0f);
    glBindVertexArray(vao_);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    return 1;
}

int ColorRenderer::drawTrails(const FrameView& view, const std::vector<ColorVertex>& triangles) {
    if (triangles.empty()) return 0;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Trails are still depth tested but write no depth, so overlapping ribbons blend instead of
    // hiding each other.
    glDepthMask(GL_FALSE);
    // Seen from above these triangles wind clockwise, which culling would drop under GL's default
    // front face.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the depth towards the viewer, adding to the small lift in height.
    glPolygonOffset(-1, -2);
    int calls = draw(GL_TRIANGLES, view, view.viewProj, triangles, true);
    // Fixed values are set, not the earlier ones: callers are expected to run with culling and
    // depth writes on and blending off.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return calls;
}

int ColorRenderer::drawLines(const FrameView& view, const Mat4& viewProj, const std::vector<ColorVertex>& lines) {
    if (lines.empty()) return 0;
    // Without the depth test, lines show through the models in front of them.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    int calls = draw(GL_LINES, view, viewProj, lines, false);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return calls;
}

}  // namespace engine
