/*
 * Draws models by grouping their parts into instanced runs. Each frame, collectMeshInstances()
 * culls the parts and sorts them into MeshBatches, upload() packs these into one buffer and
 * records where each run starts, and drawOpaque() and drawTransparent() replay the runs from those
 * tables. init() must have succeeded first, since it makes the program, the meshes and the buffer.
 * The run number from meshRun() ties the stages together: draw() decodes it back into a mesh and a
 * mirrored flag.
 */
#include "engine/render/detail/ModelRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Model.h"
#include "engine/render/detail/ShaderSources.h"

namespace engine {

namespace {

UnitMesh unitMeshOf(MeshKind k) {
    switch (k) {
        case MeshKind::box: return UnitMesh::box;
        case MeshKind::cylinder: return UnitMesh::cylinder;
        case MeshKind::cone: return UnitMesh::cone;
        case MeshKind::sphere: return UnitMesh::sphere;
        case MeshKind::plane: return UnitMesh::plane;
        case MeshKind::wedge: return UnitMesh::wedge;
        case MeshKind::capsule: return UnitMesh::cylinder;
    }
    return UnitMesh::box;
}

void addInstance(MeshBatches& out, UnitMesh mesh, const Mat4& world, const Vec4& color, const Vec4& surface,
                 const FrameView& view) {
    // Cull by a sphere around the transformed unit cube.
    Vec3 centre(world[3]);
    // Half the diagonal of a box whose edges are the matrix columns: sizes 2, 2 and 1 give 0.5 *
    // sqrt(9) = 1.5.
    float radius = 0.5f * std::sqrt(glm::dot(Vec3(world[0]), Vec3(world[0])) + glm::dot(Vec3(world[1]), Vec3(world[1])) +
                                    glm::dot(Vec3(world[2]), Vec3(world[2])));
    if (!view.sees(centre, radius)) return;
    glm::mat3 m(world);
    float det = glm::determinant(m);
    // A negative determinant means an odd number of flipped axes, which reverses the winding; two
    // flips cancel out and stay in the normal run.
    int run = meshRun(mesh, det < 0);
    // Any visible transparency sends the part to the list that is sorted for blending.
    auto& list = color.w < 0.999f ? out.transparent[run] : out.opaque[run];
    MeshInstance inst;
    inst.world = world;
    // Sizes scale the unit meshes unevenly: normals need the inverse transpose (a part squashed
    // flat keeps its plain matrix).
    glm::mat3 n = std::fabs(det) > 1e-12f ? glm::transpose(glm::inverse(m)) : m;
    // Padded to four floats each, to match the layout draw() describes for attributes 8 to 10.
    for (int c = 0; c < 3; ++c) inst.normal[c] = Vec4(n[c], 0);
    inst.color = color;
    inst.surface = surface;
    list.push_back(inst);
}

}  // namespace

// The vectors keep their capacity, so reusing one MeshBatches across frames avoids most
// allocation.
void MeshBatches::clear() {
    for (auto& l : opaque) l.clear();
    for (auto& l : transparent) l.clear();
}

size_t MeshBatches::count() const {
    size_t n = 0;
    for (const auto& l : opaque) n += l.size();
    for (const auto& l : transparent) n += l.size();
    return n;
}

void collectMeshInstances(const std::vector<Model*>& models, const FrameView& view, MeshBatches& out) {
    out.clear();
    for (const Model* m : models) {
        if (m->parts.empty()) continue;
        const Mat4& objectToWorld = m->transform().localToWorld();
        const Material& mat = m->effectiveMaterial();
        for (const ModelPart& p : m->parts) {
            Vec4 color = p.tinted ? Vec4(mat.color.r, mat.color.g, mat.color.b, mat.color.a)
                                  : Vec4(p.color.r, p.color.g, p.color.b, p.color.a);
            // Shininess comes from the material even for untinted parts, which bring their own
            // colour and emissive value.
            Vec4 surface(p.tinted ? mat.emissive : p.emissive, mat.shininess, 0, 0);
            // The size is left out here and multiplied in last, so it applies first, along the
            // part's own axes. Capsules also need this unscaled frame to place their ends.
            Mat4 partToWorld = glm::translate(objectToWorld, p.position) * glm::mat4_cast(p.rotation);
            if (p.mesh != MeshKind::capsule) {
                addInstance(out, unitMeshOf(p.mesh), glm::scale(partToWorld, p.size), color, surface, view);
                continue;
            }
            // A capsule: a cylinder between two spheres as wide as it, so its ends stay round.
            float cap = std::min(std::fabs(p.size.x), std::fabs(p.size.z));
            // The two half spheres take up one cap of the height. A size of (1, 3, 1) gives cap 1
            // and body 2: a cylinder of height 2 with sphere centres at -1 and +1, 3 in total.
            float body = std::fabs(p.size.y) - cap;
            // Too short for a straight middle, so one sphere stretched to the part's size stands
            // in for the whole capsule.
            if (body <= 0) {
                addInstance(out, UnitMesh::sphere, glm::scale(partToWorld, p.size), color, surface, view);
                continue;
            }
            addInstance(out, UnitMesh::cylinder, glm::scale(partToWorld, Vec3(p.size.x, body, p.size.z)), color,
                        surface, view);
            for (float end : {-0.5f, 0.5f}) {
                Mat4 capToWorld = glm::translate(partToWorld, Vec3(0, end * body, 0));
                addInstance(out, UnitMesh::sphere, glm::scale(capToWorld, Vec3(p.size.x, cap, p.size.z)), color,
                            surface, view);
            }
        }
    }
    // Near first: what is hidden behind them fails the depth test before it is shaded (the software
    // renderer spends most of a frame shading). See-through parts go far first, so they blend right.
    Vec3 viewZ(view.view[0][2], view.view[1][2], view.view[2][2]);
    // The view's translation is left out because it shifts every depth equally and can't change
    // the order. Sorting happens within a run; the runs themselves are drawn in index order.
    auto depth = [&viewZ](const MeshInstance& i) { return glm::dot(viewZ, Vec3(i.world[3])); };
    for (auto& list : out.opaque)
        std::sort(list.begin(), list.end(), [&](const MeshInstance& a, const MeshInstance& b) { return depth(a) < depth(b); });
    for (auto& list : out.transparent)
        std::sort(list.begin(), list.end(), [&](const MeshInstance& a, const MeshInstance& b) { return depth(a) > depth(b); });
}

// The program must already be in use, because glUniform calls act on the current one. A uniform
// the program lacks has location -1, which GL ignores, so programs may use just part of this set.
void setLightUniforms(const GlProgram& program, const FrameView& view) {
    const FrameLight& l = view.light;
    glUniform3fv(program.uniform("uToLight"), 1, glm::value_ptr(l.toLight));
    glUniform3fv(program.uniform("uLightColor"), 1, glm::value_ptr(l.lightColor));
    glUniform3fv(program.uniform("uAmbientSky"), 1, glm::value_ptr(l.ambientSky));
    glUniform3fv(program.uniform("uAmbientGround"), 1, glm::value_ptr(l.ambientGround));
    glUniform3fv(program.uniform("uCameraPos"), 1, glm::value_ptr(view.cameraPosition));
    glUniform3fv(program.uniform("uFogColor"), 1, glm::value_ptr(l.fogColor));
    glUniform2f(program.uniform("uFogRange"), l.fogStart, l.fogEnd);
}

ModelRenderer::~ModelRenderer() {
    for (GpuMesh& m : meshes_) {
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
    }
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool ModelRenderer::init(bool gles, std::string& error) {
    if (!program_.build("model", shaders::kModelVertex, shaders::kModelFragment, gles, error)) return false;
    glGenBuffers(1, &instanceBuffer_);
    // The index doubles as the UnitMesh value, so the enum must stay contiguous from 0 and agree
    // with kUnitMeshCount.
    for (int i = 0; i < kUnitMeshCount; ++i) {
        std::vector<MeshVertex> vertices = buildUnitMesh(static_cast<UnitMesh>(i));
        GpuMesh& m = meshes_[i];
        m.vertexCount = static_cast<GLsizei>(vertices.size());
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        // Nine per-instance attributes: world matrix 2 to 5, colour 6, surface 7, normal matrix 8
        // to 10. Their pointers are set in draw(), since the offset differs for each run.
        for (GLuint a = 2; a <= 10; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindVertexArray(0);
    return true;
}

void ModelRenderer::upload(const MeshBatches& batches) {
    staging_.clear();
    for (int i = 0; i < kMeshRunCount; ++i) {
        // Offsets count instances, not bytes. With 3 boxes and 2 mirrored cylinders, run 0 starts
        // at 0, run 3 at 3, and the transparent runs begin at 5.
        opaqueOffset_[i] = staging_.size();
        opaqueCount_[i] = batches.opaque[i].size();
        staging_.insert(staging_.end(), batches.opaque[i].begin(), batches.opaque[i].end());
    }
    for (int i = 0; i < kMeshRunCount; ++i) {
        transparentOffset_[i] = staging_.size();
        transparentCount_[i] = batches.transparent[i].size();
        staging_.insert(staging_.end(), batches.transparent[i].begin(), batches.transparent[i].end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A fresh store each frame: the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(MeshInstance)),
                 staging_.empty() ? nullptr : staging_.data(), GL_STREAM_DRAW);
}

int ModelRenderer::drawOpaque(const FrameView& view) { return draw(view, false); }
int ModelRenderer::drawTransparent(const FrameView& view) { return draw(view, true); }

// Draws the non-empty runs of one kind from the tables upload() filled. It expects culling to be
// enabled with clockwise front faces, and puts both back after each run that changes them.
int ModelRenderer::draw(const FrameView& view, bool transparent) {
    int calls = 0;
    bool programSet = false;
    for (int i = 0; i < kMeshRunCount; ++i) {
        size_t count = transparent ? transparentCount_[i] : opaqueCount_[i];
        if (count == 0) continue;
        // Program and uniforms are set at the first non-empty run, so a pass with nothing to draw
        // leaves the current program alone.
        if (!programSet) {
            program_.use();
            glUniformMatrix4fv(program_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
            setLightUniforms(program_, view);
            programSet = true;
        }
        size_t first = transparent ? transparentOffset_[i] : opaqueOffset_[i];
        // Undoes meshRun(): run 5 is mesh 2, the cone, mirrored.
        const int mesh = i / 2;
        const bool mirrored = i % 2 == 1;
        const GpuMesh& m = meshes_[mesh];
        glBindVertexArray(m.vao);
        // The pointers below take their buffer from this binding, which is not part of the vertex
        // array's state.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // GL 3.3 and GL ES 3.0 have no base instance: point the instance attributes at this mesh's run.
        const size_t base = first * sizeof(MeshInstance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(base + offsetof(MeshInstance, world) + c * sizeof(Vec4)));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, surface)));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(8 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(base + offsetof(MeshInstance, normal) + c * sizeof(Vec4)));
        // The plane is one-sided but may be seen from below: draw it without culling.
        bool plane = mesh == static_cast<int>(UnitMesh::plane);
        if (plane) glDisable(GL_CULL_FACE);
        // Mirroring reverses the winding on screen, so the opposite order counts as front for this
        // run.
        if (mirrored) glFrontFace(GL_CCW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, m.vertexCount, static_cast<GLsizei>(count));
        if (mirrored) glFrontFace(GL_CW);
        if (plane) glEnable(GL_CULL_FACE);
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine
