#pragma once
// Internal to engine/nav: the boxes of the navigation volumes as the mesh builder reads them (world
// space triangles, the footprint on the ground, bounds) and the tiles they fall in.
#include "engine/core/detail/EngineOnly.h"

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavVolume.h"

namespace engine::nav_detail {

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    bool overlapsAcross(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.z <= o.max.z && o.min.z <= max.z;
    }
};

/// One volume as read at a build: its corners (NavVolume::worldCorners) and what it is.
struct VolumeShape {
    NavVolume::Kind kind = NavVolume::Kind::Walkable;
    std::array<Vec3, 8> corners{};
    Bounds bounds;
    /// The volume's own transform mirrors space (an odd number of negative scales): its faces wind
    /// the other way round.
    bool mirrored = false;
};

VolumeShape readVolume(const NavVolume& v);
/// Every part of every corner is a finite number.
bool finite(const VolumeShape& s);

/// Appends the box's 12 triangles, wound so that each face's normal points out of the box (as Recast
/// reads a slope): corners to `verts` (x, y, z each), indices to `tris`.
void appendBoxTriangles(const VolumeShape& s, std::vector<float>& verts, std::vector<int>& tris);

/// The box's outline on the ground: the convex hull of its corners seen from above (x, z), as
/// (x, y, z) points with y = 0, counter-clockwise. Degenerate boxes give fewer than 3 points.
std::vector<float> footprint(const VolumeShape& s);

/// The inclusive range of tiles (each `tileSize` wide, the grid's origin at 0) that a bounds box
/// grown by `margin` across touches.
struct TileRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    long long count() const { return x1 < x0 || z1 < z0 ? 0 : (long long)(x1 - x0 + 1) * (z1 - z0 + 1); }
};
TileRange tilesUnder(const Bounds& b, float tileSize, float margin);

}  // namespace engine::nav_detail
