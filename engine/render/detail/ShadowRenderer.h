#pragma once
// Soft blob shadows under the models that cast one, all in one instanced draw. A shadow covers the
// model and the models on the objects below it (a person's limbs). It lies on the ground plane of
// the scene's lighting (groundHeight), or on whatever the model stands on when that is a little
// higher (a pavement, up to 0.3 units), and fades as the model rises.
#include "engine/core/detail/EngineOnly.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/detail/FrameView.h"
#include "engine/render/detail/GlProgram.h"

namespace engine {

class Model;

struct BlobShadow {
    Vec4 centre{0, 0, 0, 0};   // world xyz on the ground, w opacity 0..1
    Vec4 axes{0, 0, 0, 0};     // xz of the half-length axis, xz of the half-width axis
};

/// The shadows of the models marked castShadow that the view can see.
void collectBlobShadows(const std::vector<Model*>& models, const FrameView& view, std::vector<BlobShadow>& out);

class ShadowRenderer {
public:
    ShadowRenderer() = default;
    ~ShadowRenderer();
    ShadowRenderer(const ShadowRenderer&) = delete;
    ShadowRenderer& operator=(const ShadowRenderer&) = delete;

    bool init(bool gles, std::string& error);
    /// Returns the number of draw calls made.
    int draw(const FrameView& view, const std::vector<BlobShadow>& shadows);

private:
    GlProgram program_;
    GLuint vao_ = 0, cornerBuffer_ = 0, instanceBuffer_ = 0;
};

/// The sky behind everything: one full-screen triangle at the far plane.
class SkyRenderer {
public:
    SkyRenderer() = default;
    ~SkyRenderer();
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;

    bool init(bool gles, std::string& error);
    int draw(const FrameView& view);

private:
    GlProgram program_;
    GLuint vao_ = 0;
};

}  // namespace engine
