/*
 * Turns live particles into one instanced draw of sprite quads. collectParticles() works out size,
 * colour and depth on the CPU, drops what the view cannot see and sorts the rest; draw() packs
 * that list into floats, uploads and draws it. init() must have succeeded before draw(). The
 * instance layout lives in three places that must change together: the packing in draw(), the
 * attributes in init() and the particle vertex shader.
 */
#include "engine/render/detail/ParticleRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/ParticleEffect.h"
#include "engine/render/detail/InstancedQuad.h"
#include "engine/render/detail/ModelRenderer.h"
#include "engine/render/detail/ParticleAtlas.h"
#include "engine/render/detail/ShaderSources.h"

namespace engine {

namespace {
constexpr int kFloatsPerParticle = 16;

Color mixColor(const Color& a, const Color& b, float t) {
    return Color{lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Grows from nothing with a small overshoot, like a popping bubble.
float popScale(float age, float popIn) {
    if (popIn <= 0 || age >= popIn) return 1;
    // x runs from -1 at birth to 0 at popIn, so the scale starts at 1 - 2.7 + 1.7 = 0 and ends at
    // 1. Halfway, x = -0.5 gives 1 - 0.3375 + 0.425 = 1.0875, the overshoot.
    float x = age / popIn - 1;
    const float s = 1.7f;
    return 1 + (s + 1) * x * x * x + s * x * x;
}
}  // namespace

void collectParticles(const std::vector<ParticleEffect*>& effects, const FrameView& view,
                      std::vector<ParticleInstance>& out) {
    out.clear();
    // glm indexes columns first, so [i][2] picks the third row; one dot product then gives z
    // without a full transform.
    Vec3 viewRow(view.view[0][2], view.view[1][2], view.view[2][2]);   // camera-space z of a world point
    float viewOffset = view.view[3][2];
    for (const ParticleEffect* e : effects)
        for (const Particle& p : e->particles()) {
            // A lifetime of zero counts as fully aged, which avoids dividing by zero.
            float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
            float size = lerp(p.startSize, p.endSize, t) * popScale(p.age, p.popIn);
            float depth = glm::dot(viewRow, p.position) + viewOffset;
            // A particle thrown to infinity by extreme numbers is never seen, and must not reach the sort.
            if (!(size > 0) || !std::isfinite(size) || !std::isfinite(depth) || !view.sees(p.position, size)) continue;
            Color c = mixColor(p.startColor, p.endColor, t);
            if (p.fadeIn > 0 && p.age < p.fadeIn) c.a *= p.age / p.fadeIn;
            ParticleInstance inst;
            inst.positionSize = Vec4(p.position, size);
            inst.color = Vec4(c.r, c.g, c.b, c.a);
            inst.sprite = Vec4(p.rotation, static_cast<float>(p.sprite), p.additive ? 1.0f : 0.0f, p.stretch ? 1.0f : 0.0f);
            inst.velocity = Vec4(p.velocity, 0);
            inst.depth = depth;
            out.push_back(inst);
        }
    // Covering particles must blend over what lies behind them. A NaN depth would break the
    // ordering std::sort needs, so the filter above has to stay ahead of it.
    std::sort(out.begin(), out.end(), [](const ParticleInstance& a, const ParticleInstance& b) { return a.depth > b.depth; });
}

// The names stay 0 until init() creates them, so nothing is deleted here if it failed early or
// never ran. Otherwise the GL context must still be current.
ParticleRenderer::~ParticleRenderer() {
    if (cornerBuffer_) glDeleteBuffers(1, &cornerBuffer_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (atlas_) glDeleteTextures(1, &atlas_);
}

bool ParticleRenderer::init(bool gles, std::string& error) {
    if (!program_.build("particle", shaders::kParticleVertex, shaders::kParticleFragment, gles, error)) return false;
    ParticleAtlasImage image = paintParticleAtlas();
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ParticleAtlasImage::kSize, ParticleAtlasImage::kSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Cells are 64 pixels: past 4 halvings they would bleed into each other.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    makeInstancedQuad(vao_, cornerBuffer_, instanceBuffer_);
    const GLsizei stride = kFloatsPerParticle * sizeof(float);
    // Relies on makeInstancedQuad() leaving vao_ and instanceBuffer_ bound, as each pointer
    // records the bound buffer. Location 3 starts at byte 2 * 4 * 4 = 32; velocity reads three
    // floats but occupies four.
    for (GLuint a = 1; a <= 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, a == 4 ? 3 : 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<size_t>(a - 1) * 4 * sizeof(float)));
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return true;
}

int ParticleRenderer::draw(const FrameView& view, const std::vector<ParticleInstance>& particles) {
    if (particles.empty()) return 0;
    // The vector keeps its capacity between frames, so it allocates only when a frame exceeds the
    // largest so far.
    staging_.resize(particles.size() * kFloatsPerParticle);
    float* out = staging_.data();
    for (const ParticleInstance& p : particles) {
        for (const Vec4* v : {&p.positionSize, &p.color, &p.sprite, &p.velocity}) {
            out[0] = v->x;
            out[1] = v->y;
            out[2] = v->z;
            out[3] = v->w;
            out += 4;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data(),
                 GL_STREAM_DRAW);
    program_.use();
    glUniformMatrix4fv(program_.uniform("uView"), 1, GL_FALSE, glm::value_ptr(view.view));
    glUniformMatrix4fv(program_.uniform("uProj"), 1, GL_FALSE, glm::value_ptr(view.projection));
    setLightUniforms(program_, view);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glUniform1i(program_.uniform("uAtlas"), 0);
    glEnable(GL_BLEND);
    // Additive particles output alpha 0, so the background keeps its full weight and light is
    // added; covering ones dim it by their alpha. That lets both kinds share one sorted draw.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles.size()));
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Sets fixed values instead of restoring earlier ones: after a draw, culling and depth writes
    // are on and blending is off.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return 1;
}

}  // namespace engine
