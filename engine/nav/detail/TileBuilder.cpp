/*
 * Cuts one navigation tile from box volumes and packs it for Detour. configFor turns the settings
 * from world units into voxel counts, and the size and border functions use the same rounding as
 * buildTile, so a caller that gathers shapes and places tiles stays on the grid the build uses.
 * buildTile runs Recast's stages in a fixed order, each reading the result of the one before. A
 * stage that fails, or finds nothing to walk on, ends the build with empty TileData. Nothing is
 * kept between calls.
 */
#include "engine/nav/detail/TileBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"

namespace engine::nav_detail {

namespace {

/// Recast's messages go to the game's log; its timers are not used.
class BuildLog final : public rcContext {
public:
    BuildLog() : rcContext(true) {}

protected:
    // Warnings and progress messages are dropped here. Errors are logged as warnings, as a failed
    // stage costs one tile and the game goes on.
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR)
            logWarn("navigation: mesh build: {}", msg);
    }
};

// Recast's objects come from its own allocators and must go back through the matching rcFree call,
// not delete. Held in unique_ptr, they are released on every early return of buildTile.
struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// Whole cells that fit in a length, rounded down but at least 1: 10 units at a cell of 0.3 give
// 33.
int cells(float length, float cell) { return std::max(1, static_cast<int>(std::floor(length / cell))); }

rcConfig configFor(const NavBuildSettings& s) {
    rcConfig c{};
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more agile than the real one. With cells of 0.3 a radius of 0.5 becomes 2 cells; with a cell
    // height of 0.2 a climb of 0.5 becomes 2.
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // 12 world units expressed in cells: 48 at a cell size of 0.25.
    c.maxEdgeLen = static_cast<int>(12 / s.cellSize);
    c.maxSimplificationError = 1.3f;
    c.minRegionArea = 8 * 8;      // cells: specks smaller than this are dropped
    c.mergeRegionArea = 20 * 20;  // cells: small regions merge into their neighbours
    c.maxVertsPerPoly = 6;
    c.tileSize = cells(s.tileSize, s.cellSize);
    // The border must be wider than the erosion, or the agent radius would be eaten from the
    // tile's own edges and neighbours would not meet. A radius of 2 cells gives 5, and a tile of
    // 33 cells a grid of 43.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + c.borderSize * 2;
    c.height = c.tileSize + c.borderSize * 2;
    // Unlike the cell counts above, the two detail values are in world units.
    c.detailSampleDist = 6 * s.cellSize;
    c.detailSampleMaxError = 1 * s.cellHeight;
    return c;
}

}  // namespace

// The size after rounding to cells, not s.tileSize: 10 units at 0.3 make tiles of 9.9. Stepping by
// 10 would leave gaps between tiles.
float tileWorldSize(const NavBuildSettings& s) { return cells(s.tileSize, s.cellSize) * s.cellSize; }

float tileBorder(const NavBuildSettings& s) {
    return static_cast<float>(configFor(s).borderSize) * s.cellSize;
}

TileData buildTile(const NavBuildSettings& s, int tx, int tz, const std::vector<const VolumeShape*>& shapes) {
    BuildLog log;
    rcConfig cfg = configFor(s);
    const float tileWorld = tileWorldSize(s);
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;

    // The tile's column of space, grown by the border so that walls just outside still cut it.
    cfg.bmin[0] = tx * tileWorld - border;
    // With tiles of 9.9 and a border of 1.5, index 2 spans 18.3 to 31.2, which is exactly 43 cells
    // of 0.3.
    cfg.bmin[2] = tz * tileWorld - border;
    cfg.bmax[0] = (tx + 1) * tileWorld + border;
    cfg.bmax[2] = (tz + 1) * tileWorld + border;
    bool any = false;
    // The height range is the union of the shapes' bounds; the first shape sets it, as the zeros
    // in cfg are no real bounds.
    for (const VolumeShape* v : shapes) {
        cfg.bmin[1] = any ? std::min(cfg.bmin[1], v->bounds.min.y) : v->bounds.min.y;
        cfg.bmax[1] = any ? std::max(cfg.bmax[1], v->bounds.max.y) : v->bounds.max.y;
        any = true;
    }
    if (!any) return {};
    // Spans are clipped to the grid's box, so it gets room below the lowest shape and an agent's
    // height above the highest.
    cfg.bmin[1] -= s.agentMaxClimb;
    cfg.bmax[1] += s.agentHeight;

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&log, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return {};

    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    for (const VolumeShape* v : shapes) {
        verts.clear();
        tris.clear();
        appendBoxTriangles(*v, verts, tris);
        const int nt = static_cast<int>(tris.size() / 3);
        // Every face starts as not walkable, since rcMarkWalkableTriangles only writes the faces
        // that are flat enough and leaves the rest untouched.
        areas.assign(nt, RC_NULL_AREA);
        // Ground walks where its faces are flat enough; an obstacle's faces never do.
        if (v->kind == NavVolume::Kind::Walkable)
            rcMarkWalkableTriangles(&log, cfg.walkableSlopeAngle, verts.data(), static_cast<int>(verts.size() / 3),
                                    tris.data(), nt, areas.data());
        // Where overlapping spans merge with tops no more than walkableClimb apart, the walkable
        // mark wins.
        if (!rcRasterizeTriangles(&log, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                                  nt, *solid, cfg.walkableClimb))
            return {};
    }

    // This filter comes first because it can make spans walkable (low tops within a climb of
    // walkable ground); the next two only take spans away and must judge those as well.
    rcFilterLowHangingWalkableObstacles(&log, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&log, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&log, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&log, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return {};
    // The compact field has its own copy of the open space, so the voxels can be freed before the
    // later stages allocate.
    solid.reset();

    // A box's faces alone leave its inside hollow: the ground under an obstacle would stay walkable
    // inside its walls. Its whole volume is cut out, before the erosion, so that the margin of the
    // agent radius is kept from it too.
    for (const VolumeShape* v : shapes) {
        if (v->kind != NavVolume::Kind::Obstacle) continue;
        std::vector<float> outline = footprint(*v);
        // Three floats per point: fewer than 9 cannot enclose an area.
        if (outline.size() < 9) continue;
        // The cut reaches one climb below the box and one cell above it, so that floors rounded to
        // cell heights still fall inside. A box from 1 to 3 with climb 0.5 and cell height 0.2
        // cuts 0.5 to 3.2.
        rcMarkConvexPolyArea(&log, outline.data(), static_cast<int>(outline.size() / 3),
                             v->bounds.min.y - s.agentMaxClimb, v->bounds.max.y + s.cellHeight, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&log, cfg.walkableRadius, *chf)) return {};
    // The region step reads this distance field, so it must be built after the erosion and before
    // the regions. borderSize then keeps the outer ring out of the regions, and polygons end at
    // the tile's edge.
    if (!rcBuildDistanceField(&log, *chf)) return {};
    if (!rcBuildRegions(&log, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

    std::unique_ptr<rcContourSet, ContourFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&log, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return {};
    if (contours->nconts == 0) return {};

    std::unique_ptr<rcPolyMesh, PolyMeshFree> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&log, *contours, cfg.maxVertsPerPoly, *mesh)) return {};
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&log, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return {};
    if (mesh->npolys == 0) return {};
    // Detour indexes a tile's vertices with 16 bits.
    if (mesh->nverts >= 0xffff) {
        logWarn("navigation: tile ({}, {}) has {} vertices, more than a tile holds: left out", tx, tz, mesh->nverts);
        return {};
    }

    // Recast's walkable id becomes Detour area 0. The flag is chosen from the changed value, so
    // the order of the two lines matters; a polygon with no flags passes no Detour filter.
    for (int i = 0; i < mesh->npolys; ++i) {
        if (mesh->areas[i] == RC_WALKABLE_AREA) mesh->areas[i] = 0;
        mesh->flags[i] = mesh->areas[i] == 0 ? kWalkFlag : 0;
    }

    // The parameters only point into mesh and detail, which must live until dtCreateNavMeshData
    // has copied them into one block.
    dtNavMeshCreateParams p{};
    p.verts = mesh->verts;
    p.vertCount = mesh->nverts;
    p.polys = mesh->polys;
    p.polyAreas = mesh->areas;
    p.polyFlags = mesh->flags;
    p.polyCount = mesh->npolys;
    p.nvp = mesh->nvp;
    p.detailMeshes = detail->meshes;
    p.detailVerts = detail->verts;
    p.detailVertsCount = detail->nverts;
    p.detailTris = detail->tris;
    p.detailTriCount = detail->ntris;
    // Agent sizes go to Detour in world units, not in the rounded cells of cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    // Detour's second tile index is called y but runs along world z.
    p.tileY = tz;
    p.tileLayer = 0;
    // These bounds come from the polygon mesh, where Recast has already taken the border off;
    // those in cfg still include it.
    rcVcopy(p.bmin, mesh->bmin);
    rcVcopy(p.bmax, mesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    TileData out;
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) {
        logWarn("navigation: tile ({}, {}) could not be packed for the mesh: left out", tx, tz);
        return {};
    }
    return out;
}

}  // namespace engine::nav_detail
