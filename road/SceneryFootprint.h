#pragma once
// The ground a piece of scenery covers: the rectangle across world x and z that holds every model
// part and solid collider of the piece and of the objects under it (a tree's crown, a house's roof and
// eaves). Pieces stand upright with the identity rotation, so a template's footprint measured once at
// the origin, moved to where a piece goes, is that piece's footprint. World units.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

struct SceneryFootprint {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool empty = true;  // nothing to stand on the ground (a piece without models or colliders)

    /// The same rectangle moved by the x and z of `offset`.
    SceneryFootprint movedBy(const engine::Vec3& offset) const;
    /// The two rectangles come closer than `gap` along both axes. An empty footprint overlaps nothing.
    bool overlaps(const SceneryFootprint& other, float gap) const;
};

/// The footprint of `root` and everything under it, active or not (a template's scratch copy that
/// never came alive is measured the same way as a piece standing in the level).
SceneryFootprint footprintOf(const engine::GameObject& root);
