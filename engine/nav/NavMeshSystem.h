#pragma once
// The navigation of one engine, over Recast/Detour: a tiled navigation mesh cut at run time from the
// ground content marks walkable (NavSurface) less what it marks blocked (NavObstacle), and one crowd
// in which every live NavMeshAgent walks.
//
// Each physics step (after the physics world's step, in scaled time):
//   1. volumes that came, went, moved or changed mark the tiles under their boxes (old and new place);
//      those tiles are cut again (at most kMaxTiles tiles in the mesh);
//   2. agents switched on join the crowd; new destinations are looked up on the mesh;
//   3. the crowd steps by dt: paths, steering, avoidance of each other;
//   4. each agent's object is placed where its agent stands; arrival is checked by distance.
// Nothing runs while the time scale is 0 (no physics steps). Bad content is logged, never thrown:
// no walkable ground, a destination off the mesh, more tiles than kMaxTiles, more agents than kMaxAgents.
//
// Determinism: every list in the order its members came alive; the same scene stepped twice gives the
// same walks.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/nav/NavSettings.h"

namespace engine {

class Engine;
class NavMeshAgent;
class NavVolume;
namespace nav_detail {
class NavState;
}

class NavMeshSystem final : public Subsystem {
public:
    static constexpr int kMaxTiles = 1024;
    static constexpr int kMaxAgents = 256;

    explicit NavMeshSystem(NavBuildSettings settings = {});
    ~NavMeshSystem() override;

    /// Adds the navigation to the engine unless it has it; returns it either way. Volumes and agents
    /// install it themselves when they come alive.
    static NavMeshSystem& install(Engine& engine);
    /// The engine's navigation, or nullptr when none was installed.
    static NavMeshSystem* of(const Engine& engine);

    const NavBuildSettings& settings() const;
    /// New build settings cut the whole mesh again at the next step. Values out of their sense (not
    /// finite, a cell of 0) are refused with a log line.
    void setSettings(const NavBuildSettings& settings);

    /// Brings the mesh up to date with the volumes now, instead of at the next step (loaders, tests).
    void rebuildNow();

    // --- Queries (on the mesh as last built) -----------------------------------------------------
    /// The point of the mesh nearest `point`, searched within `reach` across and `height` up and down.
    bool samplePosition(const Vec3& point, float reach, float height, Vec3& onMesh) const;
    /// The corners of the shortest path on the mesh from `from` to `to` (both within
    /// NavMeshAgent::kReach of it), first and last included. False, with `corners` empty, when either
    /// end is off the mesh; `partial` tells that `to` cannot be reached and the path ends nearest it.
    bool findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, bool* partial = nullptr) const;

    /// Tiles and polygons of the mesh, and how many tile cuts have run since the start (tests, benches).
    int tileCount() const;
    int polygonCount() const;
    uint64_t tilesBuilt() const;
    /// Agents in the crowd now.
    int agentsInCrowd() const;

    /// Calls `line` with the outline of every mesh polygon (world space), for the debug view.
    void forEachMeshEdge(const std::function<void(const Vec3& a, const Vec3& b)>& line) const;

    // Subsystem
    void physicsStep(float dt) override;
    void sceneUnloaded() override;

private:
    friend class NavVolume;
    friend class NavMeshAgent;
    void addVolume(NavVolume& v);
    void removeVolume(NavVolume& v);
    void volumeChanged(NavVolume& v);
    void addAgent(NavMeshAgent& a);
    void removeAgent(NavMeshAgent& a);

    void settleVolumes();
    void settleAgents();
    void placeAgent(NavMeshAgent& a);
    void leaveCrowd(NavMeshAgent& a);
    void takeDestination(NavMeshAgent& a);
    void syncParameters(NavMeshAgent& a);
    void readBack(NavMeshAgent& a);

    std::unique_ptr<nav_detail::NavState> state_;
};

}  // namespace engine
