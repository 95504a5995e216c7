#pragma once
// Internal to engine/physics: what the physics world keeps for every body, collider and joint, next to
// the Bullet objects it made for them, and the operations of a step. Bullet's types are only declared
// here; their headers stay in the .cpp files.
//
// Life of the records:
//   - a component coming alive gets a slot (and a new serial: the order of entering the world, which
//     orders every list and every report); going away frees its slot at once;
//   - structure (which body a collider belongs to, compound shapes, mass, joints) is rebuilt lazily:
//     changes mark things dirty and applyStructure() settles them before a step, a query, or a body
//     command that needs them;
//   - poses are read from the transforms whose version moved since they were last seen.
#include "engine/core/detail/EngineOnly.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/FieldTable.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Queries.h"
#include "engine/physics/detail/Pose.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btGeneric6DofSpring2Constraint;
class btManifoldPoint;
class btOverlapFilterCallback;
class btRigidBody;
class btVector3;
struct btCollisionObjectWrapper;

namespace engine {

class Collider;
class ConfigurableJoint;
class Engine;
class GameObject;
class Rigidbody;
class Transform;

namespace physics_detail {

struct BodySlot;
struct ColliderSlot;
class WorldState;

/// Surfaces closer than this touch (units). A little above zero so that a body resting on the ground,
/// whose contact distance hovers around zero, keeps touching instead of flickering.
constexpr float kTouchDistance = 0.01f;

/// What each of our Bullet collision objects points at (its user pointer).
struct ObjectOwner {
    BodySlot* body = nullptr;          ///< the body the object is, or the body a trigger follows
    ColliderSlot* collider = nullptr;  ///< the collider of a standalone object; null for a body
    bool trigger = false;
};

/// One transform on the way from a collider up to the root, as it stood when the collider was last read.
struct ChainLink {
    const Transform* transform = nullptr;
    Vec3 localPosition{0, 0, 0};
    Quat localRotation = identityRotation();
    Vec3 localScale{1, 1, 1};
};

/// What changed on a collider's way to the root since it was last read.
enum class ChainChange {
    None,      ///< only the body (or the parents above it) moved
    Moved,     ///< the collider moved on its body
    NewHome,   ///< other parents, or another scale: its body or its shape may differ
};

struct ColliderSlot {
    Collider* collider = nullptr;
    const WorldState* world = nullptr;    ///< the world it is in
    const Transform* transform = nullptr;  ///< the collider's own (a component's transform never changes)
    uint64_t serial = 0;
    bool placed = false;                  ///< its home (body or own object) is settled
    BodySlot* body = nullptr;             ///< the body it belongs to (as a compound child or a follower)
    bool trigger = false;                 ///< placed as a trigger (its own object, no response)
    bool onBodyObject = false;            ///< on the body's own object
    btCollisionShape* shape = nullptr;    ///< owned; its user pointer is this slot
    btCollisionObject* object = nullptr;  ///< owned: static or trigger colliders only
    ObjectOwner owner;
    std::vector<ChainLink> chain;         ///< its transform and the parents above
    size_t bodyLink = 0;                  ///< index of the body's transform in `chain` (size() when static)
    uint64_t seenVersion = 0;             ///< transform version last applied
    Vec3 shapeScale{1, 1, 1};             ///< the world scale the shape was built for
    Pose local;                           ///< compound child: pose relative to the body's object
};

struct BodySlot {
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;       ///< the body's own
    uint64_t serial = 0;
    btRigidBody* body = nullptr;          ///< owned
    btCollisionShape* shape = nullptr;    ///< owned: compound of the solid colliders, or empty
    std::vector<btCollisionShape*> retired;  ///< children of colliders that left, freed at the rebuild
    std::vector<ColliderSlot*> solids;    ///< compound children, by serial
    ObjectOwner owner;
    Pose frame;                           ///< Bullet's body frame (centre of mass, principal axes) in object space
    Vec3 autoCenterOfMass{0, 0, 0};
    bool kinematic = false;               ///< as built
    bool dirty = true;
    bool inWorld = false;
    uint64_t seenVersion = 0;
    // What the commands of this step asked for, applied right before Bullet steps.
    Vec3 pendingVelocity{0, 0, 0};        ///< velocity changes and impulses / mass
    Vec3 pendingForce{0, 0, 0};
    Vec3 pendingAcceleration{0, 0, 0};
    Vec3 pendingAngularVelocity{0, 0, 0};
    Vec3 pendingTorque{0, 0, 0};
    Vec3 pendingAngularAcceleration{0, 0, 0};
    Vec3 velocityBeforeStep{0, 0, 0};
    bool badPoseLogged = false;
    bool badMassLogged = false;
};

struct JointSlot {
    ConfigurableJoint* joint = nullptr;
    uint64_t serial = 0;
    btGeneric6DofSpring2Constraint* constraint = nullptr;  ///< owned
    BodySlot* a = nullptr;                ///< as built: the joint's own body
    BodySlot* b = nullptr;                ///< as built: the connected body (null: the world)
    LifeId connectedId;                   ///< the connected body the rest pose was taken for
    bool hasConnectedFrame = false;
    Pose connectedFrame;                  ///< the rest anchor in the connected body's object space (or world)
    bool dirty = true;
    bool missingBodyLogged = false;
};

/// A pair of colliders touching after the last step, kept to find the exits of the next.
struct TouchingPair {
    uint64_t serialA = 0, serialB = 0;    ///< serialA < serialB
    Ref<Collider> a, b;
    bool trigger = false;
};

/// One touching contact point found after a step, as seen from collider a.
struct ContactHit {
    uint64_t serialA = 0, serialB = 0;
    uint32_t order = 0;                   ///< found order, for a stable sort without allocating
    ColliderSlot* a = nullptr;
    ColliderSlot* b = nullptr;
    ContactPoint point;
};

struct ContactEvent {
    enum class Kind { CollisionExit, CollisionEnter, TriggerEnter };
    Kind kind = Kind::CollisionEnter;
    Ref<Collider> a, b;
    uint64_t serialA = 0, serialB = 0;
    std::vector<ContactPoint> contacts;   ///< as seen from a
    Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
};

class WorldState {
public:
    explicit WorldState(Engine& engine);
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    // --- Components coming and going (WorldState.cpp) ---------------------------------------------
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void bodyChanged(Rigidbody& rb);
    void addJoint(ConfigurableJoint& j);
    void removeJoint(ConfigurableJoint& j);
    void jointChanged(ConfigurableJoint& j);

    // --- Structure (WorldStructure.cpp) -----------------------------------------------------------
    /// Settles every pending home, body and joint.
    void applyStructure();
    /// A body ready for a command: structure settled, its pose read from its transform.
    void prepareBody(BodySlot& b);

    // --- Poses and the step (WorldStep.cpp) -------------------------------------------------------
    /// Reads the whole scene: structure, then every moved transform. `bounds`: bring the broadphase up
    /// to date now (for a query); a step does it itself.
    void syncFromScene(bool bounds = true);
    void step(float dt);
    /// Teleports a body to an object pose (a Rigidbody command).
    void teleport(BodySlot& b, const Pose& objectPose);
    Pose objectPose(const BodySlot& b) const;

    // --- Contacts (WorldContacts.cpp) -------------------------------------------------------------
    void gatherContacts();
    void dispatch();
    void forgetContacts();

    // --- Joins between static boxes (WorldSeams.cpp) ---------------------------------------------
    /// Called for every new contact point: when one side is a static box and the point lies at an
    /// edge that another static box buries, measures the contact again against the flat surface the
    /// boxes make together. `w0` and `w1` are the wrappers of the point's A and B.
    void smoothSeam(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1) const;
    /// Whether a solid static box other than `except` contains a point (world space).
    bool insideOtherStaticBox(const btVector3& point, const btCollisionObject* except) const;

    // --- Queries (WorldQueries.cpp) ---------------------------------------------------------------
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, LayerMask mask,
                 bool hitTriggers);
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                    LayerMask mask, bool hitTriggers);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask, bool hitTriggers);
    std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask, bool hitTriggers);

    void setGravity(const Vec3& g);

    Engine& engine;
    Vec3 gravity{0, -9.81f, 0};
    PhysicsWorld::StepTimings timings;

    std::vector<std::unique_ptr<ColliderSlot>> colliders;  ///< by serial
    std::vector<std::unique_ptr<BodySlot>> bodies;         ///< by serial
    std::vector<std::unique_ptr<JointSlot>> joints;        ///< by serial

private:
    // Structure
    void place(ColliderSlot& s);
    void unplace(ColliderSlot& s);
    void requestPlace(ColliderSlot& s);
    BodySlot* nearestBody(const Collider& c) const;
    void buildShape(ColliderSlot& s);
    void rebuildBody(BodySlot& b);
    void detachJoints(const BodySlot& b);
    void settleJoint(JointSlot& j);
    void freeConstraint(JointSlot& j);
    Pose localPoseInBody(const BodySlot& b, const ColliderSlot& s) const;
    // Poses
    void syncCollider(ColliderSlot& s, bool bounds);
    void moveStandalone(ColliderSlot& s, bool bounds);
    void syncBody(BodySlot& b, bool bounds);
    void applyCommands(float dt);
    void applyDrives(float dt);
    void writeBack();
    // Bullet
    void addObject(btCollisionObject* o);
    void addBodyToWorld(btRigidBody* b);

    uint64_t nextSerial_ = 1;
    bool structureDirty_ = false;
    std::vector<ColliderSlot*> unplaced_;
    std::vector<std::pair<int, BodySlot*>> writeOrder_;
    std::vector<ContactHit> hits_;
    std::vector<TouchingPair> touching_;
    std::vector<TouchingPair> nextTouching_;
    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> enters_;
    std::vector<ContactEvent> dispatching_;

    // Declared in the order Bullet needs them built; destroyed in reverse.
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

/// The records of a physics world, for the physics components.
struct WorldAccess {
    static WorldState& of(PhysicsWorld& world) { return *world.state_; }
};
inline WorldState& stateOf(PhysicsWorld& world) { return WorldAccess::of(world); }

/// Records a collider's way to the root (after it was placed or its pose read).
void captureChain(ColliderSlot& s);
ChainChange compareChain(const ColliderSlot& s);

/// The collider slot a Bullet object and child index stand for (null when none is).
ColliderSlot* slotOf(const btCollisionObject* object, int childIndex);
/// The pose of a collider's shape in the world (its object's pose and its scaled centre).
Pose colliderWorldPose(const Collider& c);
Pose transformPose(const Transform& t);

}  // namespace physics_detail
}  // namespace engine
