/*
 * Owns the Detour mesh together with the query and crowd that work on it, and keeps them as a set:
 * after resetMesh either all three exist or none does. The lookups below answer from that set, and
 * give false or 0 when it is missing. The filter used by nearest and the crowd's filter 0 accept
 * the same polygons, so an agent is placed on ground it can also walk.
 */
#include "engine/nav/detail/NavState.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/detail/TileBuilder.h"

namespace engine::nav_detail {

namespace {
// Path searches look at this many polygons at most.
constexpr int kQueryNodes = 2048;
// 32-bit polygon references: 10 bits of tile and 12 of polygon leave the 10 bits of salt Detour needs.
constexpr int kMaxPolysPerTile = 1 << 12;
// One more bit of tiles would leave 9 bits of salt, and Detour refuses to initialise a mesh with
// fewer than 10.
static_assert(NavMeshSystem::kMaxTiles == 1 << 10);
}  // namespace

// Detour allocates these objects itself, so they go back through its own free functions, not
// through delete.
void MeshFree::operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
void QueryFree::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
void CrowdFree::operator()(dtCrowd* p) const { dtFreeCrowd(p); }

NavState::NavState(const NavBuildSettings& s) : settings(s), filter_(std::make_unique<dtQueryFilter>()) {
    filter_->setIncludeFlags(kWalkFlag);
    filter_->setExcludeFlags(0);
    resetMesh();
}

NavState::~NavState() = default;

bool NavState::resetMesh() {
    // The crowd and query point into the mesh, so they are released before it is replaced.
    crowd.reset();
    query.reset();
    mesh.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    params.orig[0] = params.orig[1] = params.orig[2] = 0;
    params.tileWidth = params.tileHeight = tileWorldSize(settings);
    params.maxTiles = NavMeshSystem::kMaxTiles;
    params.maxPolys = kMaxPolysPerTile;
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        logError("navigation: the navigation mesh could not be made: agents stand still");
        mesh.reset();
        return false;
    }
    query.reset(dtAllocNavMeshQuery());
    crowd.reset(dtAllocCrowd());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes)) || !crowd ||
        !crowd->init(NavMeshSystem::kMaxAgents, NavMeshAgent::kMaxRadius, mesh.get())) {
        logError("navigation: the navigation query or crowd could not be made: agents stand still");
        crowd.reset();
        query.reset();
        mesh.reset();
        return false;
    }
    dtQueryFilter* crowdFilter = crowd->getEditableFilter(0);
    crowdFilter->setIncludeFlags(kWalkFlag);
    crowdFilter->setExcludeFlags(0);
    // Makes agents that failed on the former mesh try again.
    ++meshVersion;
    return true;
}

bool NavState::nearest(const Vec3& p, float reach, float height, unsigned int& ref, Vec3& out) const {
    static_assert(sizeof(dtPolyRef) == sizeof(unsigned int));
    ref = 0;
    if (!query || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    const float extents[3] = {reach, height, reach};
    dtPolyRef found = 0;
    float at[3];
    if (dtStatusFailed(query->findNearestPoly(&p.x, extents, filter_.get(), &found, at)) || !found) return false;
    const Vec3 q(at[0], at[1], at[2]);
    // Detour searches a box, while the reach is a circle: with a reach of 1, a point 0.8 off in
    // both x and z fits the box but lies 1.13 away and is refused. On failure `ref` is 0 and `out`
    // is untouched.
    if (std::hypot(q.x - p.x, q.z - p.z) > reach || std::abs(q.y - p.y) > height) return false;
    ref = found;
    out = q;
    return true;
}

int NavState::polygonCount() const {
    if (!mesh) return 0;
    const dtNavMesh& m = *mesh;
    int n = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        // Slots without a tile have no header.
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

int NavState::tileCount() const {
    if (!mesh) return 0;
    const dtNavMesh& m = *mesh;
    int n = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        if (t && t->header) ++n;
    }
    return n;
}

}  // namespace engine::nav_detail
