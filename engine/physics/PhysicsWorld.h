#pragma once
// The physics world of one engine, over Bullet: rigid bodies, colliders, joints, contacts, queries.
//
// Each physics step (Engine frame loop, fixed step of dt scaled seconds):
//   1. the scene is read: colliders and bodies that came or went, transforms moved by the game
//      (static colliders and kinematic bodies follow them, dynamic bodies are teleported);
//   2. forces, velocity changes and drag of the step are applied;
//   3. Bullet steps once by dt;
//   4. the poses of dynamic bodies are written into their transforms (parents before children);
//   5. touches that began or ended are found.
// Then dispatchContacts (still inside the engine's physics step) calls the contact hooks, in a
// stable order: first the collision exits, then the enters (collisions and triggers), each group
// ordered by the two colliders' order of entering the world.
//
// Contact hooks:
//   - OnCollisionEnter / OnCollisionExit once per pair of colliders per touch, to the behaviours on
//     the object of each side's body and on the collider's own object (once if they are the same);
//   - OnTriggerEnter(other) once per pair per touch, to both sides the same way: the trigger's
//     object (and its body's) gets the other collider, the other side's body object and collider
//     object get the trigger;
//   - a pair that separates and touches again is reported again; a collider switched off, or whose
//     object is deactivated or destroyed, reports nothing more (no exit either), checked right before
//     every single call, so a hook may switch off or destroy what later reports would name;
//   - like the other hooks they go to behaviours on active objects that are not being destroyed;
//     unlike the frame hooks they also reach a behaviour that is switched off (so it can switch
//     itself back on in response).
// Two colliders touch once their surfaces are closer than 0.01 units.
//
// Static boxes laid side by side (road segments end to end, a road and its pavement) make one surface
// where they join within 2 cm of each other and of level: a body rolling or sliding across the join
// meets no edge there and is not thrown up. Edges with nothing beside them stay edges (a kerb, a wall,
// the end of the road, a higher step).
//
// Determinism: one Bullet world per engine, a fixed step, every list in the order things entered the
// world; the same scene stepped twice from the same start gives bit-identical states.
#include <functional>
#include <memory>
#include <vector>

#include "engine/content/FieldTable.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/Queries.h"

namespace engine {

class Engine;
namespace physics_detail {
class WorldState;
struct WorldAccess;
}

class PhysicsWorld final : public Subsystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    /// Adds the physics world to the engine unless it has one; returns it either way. Components that
    /// need the world install it themselves when they come alive.
    static PhysicsWorld& install(Engine& engine);
    /// The engine's physics world (installed on first use).
    static PhysicsWorld& of(Engine& engine);

    /// World gravity, units per second squared. Default (0, -9.81, 0).
    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    /// Calls `line` with the end points (world space) of the line segments that outline every
    /// collider in the world: 12 edges per box, three rings per sphere, rings and side lines per
    /// capsule. For the renderer's debug view.
    void forEachColliderOutline(const std::function<void(const Vec3& a, const Vec3& b)>& line) const;

    // The queries of Queries.h, on this world.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, LayerMask mask,
                 bool hitTriggers);
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                    LayerMask mask, bool hitTriggers);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask, bool hitTriggers);
    std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask, bool hitTriggers);

    /// Wall-clock cost of the last step, for benchmarks (never for game logic): the whole of
    /// physicsStep, the part spent in Bullet's own stepSimulation, and the last dispatchContacts.
    struct StepTimings {
        double stepSeconds = 0;
        double bulletSeconds = 0;
        double dispatchSeconds = 0;
    };
    const StepTimings& lastStepTimings() const;

    // Subsystem
    void physicsStep(float dt) override;
    void dispatchContacts() override;
    void sceneUnloaded() override;

private:
    // The physics components reach the world's records through physics_detail::stateOf (detail/WorldState.h).
    friend struct physics_detail::WorldAccess;
    std::unique_ptr<physics_detail::WorldState> state_;
};

}  // namespace engine
