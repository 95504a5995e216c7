/*
 * Passes the engine's physics calls and scene queries on to a WorldState, which holds gravity,
 * timings and the simulation itself. Callers get the world through install or of, which return the
 * engine's existing one or add it on first use. In a step, physicsStep runs first and
 * dispatchContacts then reports the touches it found.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/physics/detail/Pose.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine& engine) : state_(std::make_unique<physics_detail::WorldState>(engine)) {}

// Defined here because the header only forward-declares WorldState, and unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
    if (auto* w = engine.subsystem<PhysicsWorld>()) return *w;
    return engine.addSubsystem<PhysicsWorld>(engine);
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) { return install(engine); }

Vec3 PhysicsWorld::gravity() const { return state_->gravity; }

void PhysicsWorld::setGravity(const Vec3& g) {
    // A NaN or infinite gravity is dropped without a log line and the previous value stays.
    if (!physics_detail::finite(g)) return;
    state_->setGravity(g);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, LayerMask mask,
                           bool hitTriggers) {
    return state_->raycast(origin, direction, maxDistance, hit, mask, hitTriggers);
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                              LayerMask mask, bool hitTriggers) {
    return state_->sphereCast(origin, radius, direction, hit, maxDistance, mask, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask, bool hitTriggers) {
    return state_->overlapSphere(center, radius, mask, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask,
                                               bool hitTriggers) {
    return state_->overlapBox(center, halfExtents, rotation, mask, hitTriggers);
}

const PhysicsWorld::StepTimings& PhysicsWorld::lastStepTimings() const { return state_->timings; }

void PhysicsWorld::physicsStep(float dt) {
    // A step of zero, as with time stopped, or a NaN dt fails this test and leaves the world
    // untouched.
    if (dt > 0) state_->step(dt);
}

void PhysicsWorld::dispatchContacts() { state_->dispatch(); }

void PhysicsWorld::sceneUnloaded() { state_->forgetContacts(); }

}  // namespace engine
