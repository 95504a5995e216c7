/*
 * Runs the engine's navigation: it keeps the mesh in line with the volumes, moves the agents
 * through a Detour crowd and answers queries on the mesh. The mesh, crowd, volumes and agents live
 * in the shared NavState. Each physics step settles volumes, then agents, then updates the crowd
 * and reads the results back; rebuildNow() and sceneUnloaded() use the same volume settling.
 * Queries read the mesh as it stands and don't settle pending changes first.
 */
#include "engine/nav/NavMeshSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/detail/NavState.h"

namespace engine {

namespace {

// Agent radius, climb and slope may be 0, but cells need at least 0.01 and the agent at least one
// cell of height. With a cell size of 0.1, a tile may measure from 0.4 to 100.
bool settingsMakeSense(const NavBuildSettings& s) {
    for (float v : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope, s.tileSize})
        if (!std::isfinite(v) || v < 0) return false;
    // Tiles of at most 1000 cells a side keep a tile's grid within what Recast indexes.
    return s.cellSize >= 0.01f && s.cellHeight >= 0.01f && s.agentHeight >= s.cellHeight && s.agentMaxSlope < 90 &&
           s.tileSize >= 4 * s.cellSize && s.tileSize <= 1000 * s.cellSize;
}

constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 256;

}  // namespace

NavMeshSystem::NavMeshSystem(NavBuildSettings settings) {
    if (!settingsMakeSense(settings)) {
        logWarn("navigation: build settings refused (cell {}, height {}, tile {}): the defaults are used",
                settings.cellSize, settings.cellHeight, settings.tileSize);
        settings = NavBuildSettings{};
    }
    state_ = std::make_unique<nav_detail::NavState>(settings);
}

NavMeshSystem::~NavMeshSystem() = default;

// Can be called by each volume or agent that comes alive: only the first call adds the subsystem,
// with default settings.
NavMeshSystem& NavMeshSystem::install(Engine& engine) {
    if (NavMeshSystem* existing = of(engine)) return *existing;
    return engine.addSubsystem<NavMeshSystem>();
}

NavMeshSystem* NavMeshSystem::of(const Engine& engine) { return engine.subsystem<NavMeshSystem>(); }

const NavBuildSettings& NavMeshSystem::settings() const { return state_->settings; }

void NavMeshSystem::setSettings(const NavBuildSettings& settings) {
    if (!settingsMakeSense(settings)) {
        logWarn("navigation: build settings refused (cell {}, height {}, tile {}): the mesh keeps its own",
                settings.cellSize, settings.cellHeight, settings.tileSize);
        return;
    }
    nav_detail::NavState& st = *state_;
    // Agents leave the crowd before the mesh is reset. One with a destination is marked as asking
    // again, so it takes up the same walk once it has rejoined.
    for (NavMeshAgent* a : st.agents)
        if (a->crowdIndex_ >= 0) {
            leaveCrowd(*a);
            if (a->status_ != NavPathStatus::None) a->destinationAsked_ = true;
        }
    st.settings = settings;
    st.resetMesh();
    st.dirtyTiles.clear();
    // The new mesh holds none of the volumes yet, so each is marked as changed and gets settled
    // again.
    for (nav_detail::VolumeRecord& r : st.volumes) {
        r.inMesh = false;
        r.changed = true;
    }
    st.emptyLogged = false;
}

void NavMeshSystem::rebuildNow() { settleVolumes(); }

bool NavMeshSystem::samplePosition(const Vec3& point, float reach, float height, Vec3& onMesh) const {
    unsigned int ref = 0;
    return state_->nearest(point, reach, height, ref, onMesh);
}

bool NavMeshSystem::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, bool* partial) const {
    // Both outputs are reset before the first early return, so a failed call never leaves values
    // from an earlier one.
    corners.clear();
    if (partial) *partial = false;
    const nav_detail::NavState& st = *state_;
    if (!st.query) return false;
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 startAt, endAt;
    if (!st.nearest(from, NavMeshAgent::kReach, st.settings.agentHeight, startRef, startAt) ||
        !st.nearest(to, NavMeshAgent::kReach, st.settings.agentHeight, endRef, endAt))
        return false;
    // Detour takes a point as three floats in a row, so Vec3 must keep x, y and z adjacent.
    const float* start = &startAt.x;
    const float* end = &endAt.x;
    dtPolyRef path[kMaxPathPolys];
    int pathCount = 0;
    dtStatus status = st.query->findPath(startRef, endRef, start, end, &st.filter(), path, &pathCount, kMaxPathPolys);
    if (dtStatusFailed(status) || pathCount == 0) return false;
    // A path that ends short of the end polygon (an island, or the search ran out) closes on its
    // last polygon's point nearest the end.
    float last[3] = {end[0], end[1], end[2]};
    // This also catches a path too long for the buffer: one of 300 polygons is cut at 256, doesn't
    // end on endRef and is reported as partial.
    const bool reachesEnd = path[pathCount - 1] == endRef;
    if (!reachesEnd) st.query->closestPointOnPoly(path[pathCount - 1], end, last, nullptr);
    if (partial) *partial = !reachesEnd || dtStatusDetail(status, DT_PARTIAL_RESULT);
    float straight[kMaxCorners * 3];
    int n = 0;
    if (dtStatusFailed(st.query->findStraightPath(start, last, path, pathCount, straight, nullptr, nullptr, &n, kMaxCorners)))
        return false;
    for (int i = 0; i < n; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return !corners.empty();
}

int NavMeshSystem::tileCount() const { return state_->tileCount(); }
int NavMeshSystem::polygonCount() const { return state_->polygonCount(); }
uint64_t NavMeshSystem::tilesBuilt() const { return state_->tilesBuilt; }

int NavMeshSystem::agentsInCrowd() const {
    int n = 0;
    for (const NavMeshAgent* a : state_->agents) n += a->crowdIndex_ >= 0 ? 1 : 0;
    return n;
}

void NavMeshSystem::forEachMeshEdge(const std::function<void(const Vec3& a, const Vec3& b)>& line) const {
    const nav_detail::NavState& st = *state_;
    if (!st.mesh) return;
    const dtNavMesh& m = *st.mesh;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        // getMaxTiles() counts slots, not tiles in use; an empty slot has no header.
        if (!t || !t->header) continue;
        for (int p = 0; p < t->header->polyCount; ++p) {
            const dtPoly& poly = t->polys[p];
            for (int k = 0; k < poly.vertCount; ++k) {
                const float* a = &t->verts[poly.verts[k] * 3];
                // The modulo closes the outline: with 4 vertices, k = 3 joins vertex 3 to vertex
                // 0. An edge shared by two polygons is passed to the callback once for each.
                const float* b = &t->verts[poly.verts[(k + 1) % poly.vertCount] * 3];
                line(Vec3(a[0], a[1], a[2]), Vec3(b[0], b[1], b[2]));
            }
        }
    }
}

void NavMeshSystem::physicsStep(float dt) {
    // Volumes go first so that agents join and look up destinations on the mesh as just cut.
    settleVolumes();
    settleAgents();
    nav_detail::NavState& st = *state_;
    if (!st.crowd || agentsInCrowd() == 0) return;
    st.crowd->update(dt, nullptr);
    // Read back only after the whole crowd has moved, since the update steers agents round each
    // other.
    for (NavMeshAgent* a : st.agents)
        if (a->crowdIndex_ >= 0) readBack(*a);
}

void NavMeshSystem::sceneUnloaded() {
    // The scene's volumes and agents have gone; their tiles are cut away at the next step.
    settleVolumes();
}

}  // namespace engine
