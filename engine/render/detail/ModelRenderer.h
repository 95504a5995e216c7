#pragma once
// Draws every live model with one instanced draw per unit mesh (and one more per mesh for the
// see-through parts, and for mirrored ones), whatever the number of models: a road scene costs a
// handful of draw calls.
#include "engine/core/detail/EngineOnly.h"

#include <epoxy/gl.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/detail/FrameView.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/MeshBuilder.h"

namespace engine {

class Model;

/// One drawn mesh: its world matrix, the matrix for its normals, colour and surface (emissive,
/// shininess). The normal matrix is worked out once per instance here rather than per vertex.
struct MeshInstance {
    Mat4 world{1.0f};
    Vec4 normal[3]{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};   // columns of the inverse transpose
    Vec4 color{1, 1, 1, 1};
    Vec4 surface{0, 0, 0, 0};
};

/// Instances are drawn in runs: one per mesh, and one more per mesh for the mirrored ones (a negative
/// size or scale turns their faces inside out for culling).
inline constexpr int kMeshRunCount = kUnitMeshCount * 2;
inline int meshRun(UnitMesh mesh, bool mirrored) { return static_cast<int>(mesh) * 2 + (mirrored ? 1 : 0); }

/// The instances of one frame, sorted by run; see-through ones apart.
struct MeshBatches {
    std::array<std::vector<MeshInstance>, kMeshRunCount> opaque;
    std::array<std::vector<MeshInstance>, kMeshRunCount> transparent;
    void clear();
    size_t count() const;
};

/// Turns the models' parts into instances, leaving out those the view cannot see.
void collectMeshInstances(const std::vector<Model*>& models, const FrameView& view, MeshBatches& out);

class ModelRenderer {
public:
    ModelRenderer() = default;
    ~ModelRenderer();
    ModelRenderer(const ModelRenderer&) = delete;
    ModelRenderer& operator=(const ModelRenderer&) = delete;

    bool init(bool gles, std::string& error);
    /// Uploads the frame's instances (once per frame, before the draws).
    void upload(const MeshBatches& batches);
    /// Returns the number of draw calls made.
    int drawOpaque(const FrameView& view);
    int drawTransparent(const FrameView& view);

private:
    int draw(const FrameView& view, bool transparent);

    struct GpuMesh {
        GLuint vao = 0, vbo = 0;
        GLsizei vertexCount = 0;
    };
    GlProgram program_;
    std::array<GpuMesh, kUnitMeshCount> meshes_{};
    GLuint instanceBuffer_ = 0;
    std::array<size_t, kMeshRunCount> opaqueOffset_{}, opaqueCount_{}, transparentOffset_{}, transparentCount_{};
    std::vector<MeshInstance> staging_;
};

/// Sets the light and fog uniforms every lit program shares.
void setLightUniforms(const GlProgram& program, const FrameView& view);

}  // namespace engine
