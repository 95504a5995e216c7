#pragma once
// Coloured geometry built on the CPU each frame: the ribbons of trails (one draw for all of them)
// and the debug view's lines.
#include "engine/core/detail/EngineOnly.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/detail/FrameView.h"
#include "engine/render/detail/GlProgram.h"

namespace engine {

class TrailRenderer;

struct ColorVertex {
    Vec3 position;
    Vec4 color;
};

/// The ribbons of the trails as triangles, lying flat, faded by age at scaled time `now`.
void buildTrailTriangles(const std::vector<TrailRenderer*>& trails, double now, std::vector<ColorVertex>& out);

class ColorRenderer {
public:
    ColorRenderer() = default;
    ~ColorRenderer();
    ColorRenderer(const ColorRenderer&) = delete;
    ColorRenderer& operator=(const ColorRenderer&) = delete;

    bool init(bool gles, std::string& error);
    /// Blended triangles over the scene, fogged, depth tested. Returns the draw calls made.
    int drawTrails(const FrameView& view, const std::vector<ColorVertex>& triangles);
    /// Lines on top of everything, no fog, through `viewProj` (world or screen lines).
    int drawLines(const FrameView& view, const Mat4& viewProj, const std::vector<ColorVertex>& lines);

private:
    int draw(GLenum mode, const FrameView& view, const Mat4& viewProj, const std::vector<ColorVertex>& vertices,
             bool fog);
    GlProgram program_;
    GLuint vao_ = 0, buffer_ = 0;
};

}  // namespace engine
