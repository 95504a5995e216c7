#pragma once
// Internal to engine/nav: cuts one tile of the navigation mesh from the volumes that reach it, through
// Recast's pipeline (voxelise, filter, erode by the agent radius, regions, contours, polygons, detail
// heights), and packs it as Detour tile data.
#include "engine/core/detail/EngineOnly.h"

#include <vector>

#include "engine/nav/NavSettings.h"
#include "engine/nav/detail/NavGeometry.h"

namespace engine::nav_detail {

/// Polygon flag of walkable ground (the crowd's filter walks polygons with it).
inline constexpr unsigned short kWalkFlag = 1;

/// Tile data in Detour's own allocation (dtAlloc): the mesh takes it over with addTile.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
};

/// The grid step between tiles and the tile's border, in world units, as a build with `s` uses them.
float tileWorldSize(const NavBuildSettings& s);
float tileBorder(const NavBuildSettings& s);

/// Cuts tile (tx, tz) from `shapes` (those whose bounds reach the tile and its border). Returns empty
/// data when no walkable polygon lies in the tile (Recast's own complaints go to the log).
TileData buildTile(const NavBuildSettings& s, int tx, int tz, const std::vector<const VolumeShape*>& shapes);

}  // namespace engine::nav_detail
