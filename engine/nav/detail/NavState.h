#pragma once
// Internal to engine/nav: what the navigation keeps behind NavMeshSystem: the Detour mesh, its query
// and crowd, a record per volume (the shape the mesh was last cut from), the tiles waiting to be cut
// again and the live agents. Detour's types are only declared here; their headers stay in the .cpp files.
#include "engine/core/detail/EngineOnly.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/nav/NavSettings.h"
#include "engine/nav/detail/NavGeometry.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {
class NavMeshAgent;
class NavVolume;
}  // namespace engine

namespace engine::nav_detail {

struct MeshFree { void operator()(dtNavMesh* p) const; };
struct QueryFree { void operator()(dtNavMeshQuery* p) const; };
struct CrowdFree { void operator()(dtCrowd* p) const; };

struct VolumeRecord {
    NavVolume* volume = nullptr;  // removes itself when it stops being live
    VolumeShape shape;            // as the mesh was last cut from it (when `inMesh`)
    bool inMesh = false;
    bool changed = true;          // read it again at the next step
    uint64_t poseVersion = 0;     // its transform's version when last read
    bool refusedLogged = false;
};

class NavState {
public:
    explicit NavState(const NavBuildSettings& settings);
    ~NavState();

    /// A fresh empty mesh, query and crowd for the current settings (agents must have left the crowd).
    bool resetMesh();
    /// The query filter agents and queries walk with.
    const dtQueryFilter& filter() const { return *filter_; }
    /// The mesh's point nearest `p` and its polygon, when one lies within `reach` across and `height` up
    /// or down (Detour's own search may return a point farther off: it is not taken).
    bool nearest(const Vec3& p, float reach, float height, unsigned int& ref, Vec3& out) const;
    /// Polygons in the mesh now.
    int polygonCount() const;
    int tileCount() const;

    NavBuildSettings settings;
    std::unique_ptr<dtNavMesh, MeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    std::unique_ptr<dtCrowd, CrowdFree> crowd;

    std::vector<VolumeRecord> volumes;             // in the order they came alive
    std::set<std::pair<int, int>> dirtyTiles;      // (x, z), ordered: the same cuts in the same order
    std::vector<NavMeshAgent*> agents;             // live agents, in the order they came alive
    uint64_t meshVersion = 1;                      // grows with every change of the mesh
    uint64_t tilesBuilt = 0;
    bool fullLogged = false;                       // "the mesh holds at most kMaxTiles" said once
    bool crowdFullLogged = false;
    bool emptyLogged = false;                      // "no walkable area" said for the current mesh

private:
    std::unique_ptr<dtQueryFilter> filter_;
};

}  // namespace engine::nav_detail
