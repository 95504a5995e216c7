// The navigation mesh kept in step with the volumes: which tiles a change touches, and cutting them.
#include <DetourNavMesh.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavVolume.h"
#include "engine/nav/detail/NavState.h"
#include "engine/nav/detail/TileBuilder.h"

namespace engine {

namespace {

const char* kindName(NavVolume::Kind k) { return k == NavVolume::Kind::Walkable ? "NavSurface" : "NavObstacle"; }

bool sameShape(const nav_detail::VolumeShape& a, const nav_detail::VolumeShape& b) {
    // The bounds need no comparison, as readVolume derives them from the corners.
    return a.kind == b.kind && a.corners == b.corners && a.mirrored == b.mirrored;
}

// The bounds are grown by the tile border because a tile is cut from ground reaching past its own
// edges, so a box just outside a tile can still change it.
void markTiles(nav_detail::NavState& st, const nav_detail::VolumeShape& shape) {
    const nav_detail::TileRange r =
        nav_detail::tilesUnder(shape.bounds, nav_detail::tileWorldSize(st.settings), nav_detail::tileBorder(st.settings));
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) st.dirtyTiles.emplace(x, z);
}

}  // namespace

// Only records the volume; settleVolumes reads its box and marks its tiles.
void NavMeshSystem::addVolume(NavVolume& v) {
    nav_detail::VolumeRecord r;
    r.volume = &v;
    state_->volumes.push_back(r);
}

void NavMeshSystem::removeVolume(NavVolume& v) {
    nav_detail::NavState& st = *state_;
    auto it = std::find_if(st.volumes.begin(), st.volumes.end(), [&](const auto& r) { return r.volume == &v; });
    if (it == st.volumes.end()) return;
    // The shape last read is where the mesh still holds the box, even if the object has moved
    // since.
    if (it->inMesh) markTiles(st, it->shape);
    st.volumes.erase(it);
}

void NavMeshSystem::volumeChanged(NavVolume& v) {
    // A new size or centre does not move the object, so its transform version alone would not show
    // the change.
    for (nav_detail::VolumeRecord& r : state_->volumes)
        if (r.volume == &v) r.changed = true;
}

void NavMeshSystem::settleVolumes() {
    nav_detail::NavState& st = *state_;
    if (!st.mesh) return;
    const float tileWorld = nav_detail::tileWorldSize(st.settings);
    const float border = nav_detail::tileBorder(st.settings);

    // 1. Volumes that moved or changed since they were last read mark their old and new place.
    for (nav_detail::VolumeRecord& r : st.volumes) {
        const uint64_t version = r.volume->transform().version();
        if (!r.changed && version == r.poseVersion) continue;
        r.changed = false;
        r.poseVersion = version;
        nav_detail::VolumeShape shape = nav_detail::readVolume(*r.volume);
        // A new version need not mean a different box; if the corners came out equal, no tile has
        // to be cut.
        if (r.inMesh && sameShape(shape, r.shape)) continue;
        if (r.inMesh) markTiles(st, r.shape);
        // Cleared before the checks below, so a box that is now refused also disappears from its
        // old place.
        r.inMesh = false;
        const long long tiles = nav_detail::tilesUnder(shape.bounds, tileWorld, border).count();
        if (!nav_detail::finite(shape) || tiles > kMaxTiles) {
            if (!r.refusedLogged)
                logWarn("navigation: {} on '{}' is left out of the navigation mesh: {}", kindName(shape.kind),
                        r.volume->name(),
                        nav_detail::finite(shape) ? fmt::format("its box spans {} tiles, more than the mesh holds ({})",
                                                                tiles, kMaxTiles)
                                                  : std::string("its box is not a finite size or place"));
            // Logged once, until the volume is accepted again.
            r.refusedLogged = true;
            continue;
        }
        r.refusedLogged = false;
        r.shape = shape;
        r.inMesh = true;
        markTiles(st, shape);
    }
    if (st.dirtyTiles.empty()) return;

    // 2. Each marked tile is cut again from the volumes that reach it (a tile none reaches goes).
    const bool hadPolygons = st.polygonCount() > 0;
    std::vector<const nav_detail::VolumeShape*> reaching;
    for (const auto& [tx, tz] : st.dirtyTiles) {
        nav_detail::Bounds tile;
        // With a tile side of 32 and a border of 1, tile (1, 0) gathers boxes from x 31 to 65 and
        // z -1 to 33. Heights stay 0 because overlapsAcross compares only x and z.
        tile.min = Vec3(tx * tileWorld - border, 0, tz * tileWorld - border);
        tile.max = Vec3((tx + 1) * tileWorld + border, 0, (tz + 1) * tileWorld + border);
        reaching.clear();
        bool walkable = false;
        for (const nav_detail::VolumeRecord& r : st.volumes)
            if (r.inMesh && r.shape.bounds.overlapsAcross(tile)) {
                // Points into the volume list, which must not grow or shrink during this loop.
                reaching.push_back(&r.shape);
                walkable = walkable || r.shape.kind == NavVolume::Kind::Walkable;
            }
        // The old tile goes first: Detour refuses to add a tile where one already stands, and a
        // tile left without ground has to vanish anyway.
        if (dtTileRef old = st.mesh->getTileRefAt(tx, tz, 0)) st.mesh->removeTile(old, nullptr, nullptr);
        // Obstacles only cut ground away, so without a walkable box there is nothing to build.
        if (!walkable) continue;
        nav_detail::TileData data = nav_detail::buildTile(st.settings, tx, tz, reaching);
        ++st.tilesBuilt;
        if (!data.data) continue;
        // With DT_TILE_FREE_DATA the mesh owns the buffer once the tile is added; after a failure
        // it is still ours to free.
        if (dtStatusFailed(st.mesh->addTile(data.data, data.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data.data);
            if (!st.fullLogged)
                logWarn("navigation: the navigation mesh holds at most {} tiles: the ground of tile ({}, {}) and beyond "
                        "is left out",
                        kMaxTiles, tx, tz);
            st.fullLogged = true;
        }
    }
    st.dirtyTiles.clear();
    // Tells settleAgents that agents which found no place may try again.
    ++st.meshVersion;

    const bool walkableMarked = std::any_of(st.volumes.begin(), st.volumes.end(), [](const auto& r) {
        return r.inMesh && r.shape.kind == NavVolume::Kind::Walkable;
    });
    // Walkable ground rearms the warning. Without any, it is logged when the last polygons have
    // just gone or when it has not been logged yet, so further cuts of an empty mesh stay quiet.
    if (st.polygonCount() > 0) {
        st.emptyLogged = false;
    } else if (walkableMarked && (hadPolygons || !st.emptyLogged)) {
        logWarn("navigation: the ground marked walkable (NavSurface) gives no walkable area: it is too small, too "
                "steep or covered by obstacles for agents of radius {} and height {}",
                st.settings.agentRadius, st.settings.agentHeight);
        st.emptyLogged = true;
    }
}

}  // namespace engine
