/*
 * Measures what a piece covers on the ground by gathering the world boxes of its models and solid
 * colliders into one x/z rectangle, which can then be moved and compared without going back to the
 * objects.
 */
#include "road/SceneryFootprint.h"

#include <algorithm>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Model.h"

namespace {

void include(SceneryFootprint& f, const engine::Vec3& lo, const engine::Vec3& hi) {
    // The first box replaces the default zeros, which would otherwise stretch the rectangle to the
    // origin: x 5 to 7 must not become 0 to 7.
    if (f.empty) {
        f = {lo.x, hi.x, lo.z, hi.z, false};
        return;
    }
    f.minX = std::min(f.minX, lo.x);
    f.maxX = std::max(f.maxX, hi.x);
    f.minZ = std::min(f.minZ, lo.z);
    f.maxZ = std::max(f.maxZ, hi.z);
}

}  // namespace

SceneryFootprint SceneryFootprint::movedBy(const engine::Vec3& offset) const {
    if (empty) return *this;
    return {minX + offset.x, maxX + offset.x, minZ + offset.z, maxZ + offset.z, false};
}

bool SceneryFootprint::overlaps(const SceneryFootprint& other, float gap) const {
    if (empty || other.empty) return false;
    // The comparisons are strict, so pieces exactly `gap` apart do not overlap: maxX 2 against
    // minX 3 with gap 1 gives 3 < 3.
    return minX < other.maxX + gap && other.minX < maxX + gap && minZ < other.maxZ + gap && other.minZ < maxZ + gap;
}

SceneryFootprint footprintOf(const engine::GameObject& root) {
    SceneryFootprint f;
    std::vector<engine::Model*> models;
    root.getComponentsInChildren<engine::Model>(models, true);
    for (const engine::Model* m : models) {
        engine::LocalBounds b = m->localBounds();
        if (b.empty) continue;
        const engine::Mat4 toWorld = m->transform().localToWorld();
        // The bits of i pick the corner: 5 takes max x, min y, max z. Rotation can make any of the
        // eight the outermost.
        for (int i = 0; i < 8; ++i) {
            engine::Vec3 corner(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z);
            engine::Vec3 p(toWorld * engine::Vec4(corner, 1));
            include(f, p, p);
        }
    }
    std::vector<engine::Collider*> colliders;
    root.getComponentsInChildren<engine::Collider>(colliders, true);
    for (const engine::Collider* c : colliders) {
        if (c->isTrigger()) continue;  // a volume that notices, not something standing there
        engine::Vec3 lo, hi;
        c->worldBounds(lo, hi);
        include(f, lo, hi);
    }
    return f;
}
