#pragma once
// Draws the particles of every live effect as camera-facing quads from the procedural sprite atlas,
// sorted far to near, in one instanced draw (additive and covering particles share it through
// premultiplied alpha).
#include "engine/core/detail/EngineOnly.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/detail/FrameView.h"
#include "engine/render/detail/GlProgram.h"

namespace engine {

class ParticleEffect;

struct ParticleInstance {
    Vec4 positionSize{0, 0, 0, 0};   // world position, size across
    Vec4 color{1, 1, 1, 1};          // straight alpha
    Vec4 sprite{0, 0, 0, 0};         // rotation, atlas cell, additive, stretch
    Vec4 velocity{0, 0, 0, 0};
    float depth = 0;                 // along the view, for sorting (not uploaded)
};

/// The particles the view can see, far first.
void collectParticles(const std::vector<ParticleEffect*>& effects, const FrameView& view,
                      std::vector<ParticleInstance>& out);

class ParticleRenderer {
public:
    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    bool init(bool gles, std::string& error);
    int draw(const FrameView& view, const std::vector<ParticleInstance>& particles);

private:
    GlProgram program_;
    GLuint vao_ = 0, cornerBuffer_ = 0, instanceBuffer_ = 0, atlas_ = 0;
    std::vector<float> staging_;
};

}  // namespace engine
