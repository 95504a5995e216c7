#include "engine/render/Model.h"

#include "engine/core/GameObject.h"
#include "engine/render/detail/RenderRegistry.h"

namespace engine {

const std::vector<std::pair<MeshKind, const char*>>& enumNames(MeshKind) {
    static const std::vector<std::pair<MeshKind, const char*>> names{
        {MeshKind::box, "box"},         {MeshKind::cylinder, "cylinder"}, {MeshKind::cone, "cone"},
        {MeshKind::sphere, "sphere"},   {MeshKind::capsule, "capsule"},   {MeshKind::plane, "plane"},
        {MeshKind::wedge, "wedge"},
    };
    return names;
}

void Model::describe(Fields<Model>& f) {
    f.field("parts", &Model::parts);
    f.field("castShadow", &Model::castShadow);
    f.field("materialSource", &Model::materialSource);
    f.field("material", &Model::material_);
}

void Model::onLive() { RenderRegistry::add(engine(), this); }
void Model::onUnlive() { RenderRegistry::remove(engine(), this); }

const Material& Model::effectiveMaterial() const {
    // One level only: a source that itself has a source still lends its own material.
    if (Model* src = materialSource.get(); src && src != this) return src->material_;
    return material_;
}

LocalBounds Model::localBounds() const {
    LocalBounds b;
    for (const ModelPart& p : parts) {
        // The part's unit cube corners, turned and placed: a safe box around any of the meshes.
        Vec3 half = glm::abs(p.size) * 0.5f;
        glm::mat3 r = glm::mat3_cast(p.rotation);
        Vec3 extent = glm::abs(r[0]) * half.x + glm::abs(r[1]) * half.y + glm::abs(r[2]) * half.z;
        Vec3 lo = p.position - extent, hi = p.position + extent;
        if (b.empty) {
            b.min = lo;
            b.max = hi;
            b.empty = false;
        } else {
            b.min = glm::min(b.min, lo);
            b.max = glm::max(b.max, hi);
        }
    }
    return b;
}

}  // namespace engine
