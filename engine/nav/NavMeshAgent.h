#pragma once
// An agent that walks its object over the navigation mesh to a destination, steering round walls and
// round the other agents (one Detour crowd per engine, NavMeshSystem).
//
//   {"type": "NavMeshAgent", "enabled": false, "speed": 3.5, "radius": 0.3}
//
// Life:
//   - Switched on (or its object activated), the agent joins the crowd at the next physics step, at the
//     point of the mesh nearest its object (within kReach across, and its height up or down). Switched
//     off, it leaves the crowd and forgets its destination.
//   - setDestination takes effect at that step too; moving the destination's object afterwards does
//     not change the walk. The agent moves in the physics steps (scaled time: it freezes with time).
//   - While in the crowd the agent owns its object's position (and its turn about y, with
//     updateRotation): after each step the object stands on the mesh, `baseOffset` above it. Moving
//     the object by hand puts the agent where it was put (back onto the mesh), on the same destination.
//
// Bad navigation content never stops the game: an agent with no mesh under it, or given a destination
// that no walkable ground is near, logs one line saying so and stands still (pathStatus() Invalid).
// It tries again when the mesh is rebuilt or its object is moved; a new destination is a new try.
// A destination on ground it cannot reach (an island) logs one line and the agent walks to the nearest
// point it can reach (Partial), where it waits.
//
// Arrival is measured by distance: the agent has arrived once it stands within stoppingDistance of the
// destination's point on the mesh; it then stops there, keeping the destination.
#include <cstdint>
#include <string>

#include "engine/content/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMeshSystem;

enum class NavPathStatus {
    None,      ///< no destination
    Pending,   ///< asked for; taken up at the next physics step (or the path is being searched)
    Complete,  ///< walking to the destination, or arrived
    Partial,   ///< the destination cannot be reached: walking to the nearest point that can
    Invalid,   ///< the agent or its destination is off the mesh: standing still
};

class NavMeshAgent final : public Component {
    // --- Serialized fields ----------------------------------------------------------------------
    float speed_ = 3.5f;              ///< "speed": top walking speed, units per second
    float acceleration_ = 8;          ///< "acceleration": units per second squared
    float radius_ = 0.3f;             ///< "radius": the agent's round footprint, for keeping apart
    float height_ = 1.8f;             ///< "height"
    float stoppingDistance_ = 0.2f;   ///< "stoppingDistance": arrived within this of the destination
    float baseOffset_ = 0;            ///< "baseOffset": the object's pivot stands this far above the mesh
    bool updateRotation_ = true;      ///< "updateRotation": the object turns to face where it walks

public:
    /// How far from the mesh (across) an agent's position or a destination may lie and still count
    /// as on it; up and down, the agent's height.
    static constexpr float kReach = 1.0f;
    static constexpr float kMaxSpeed = 100;
    static constexpr float kMaxRadius = 2;

    static void describe(Fields<NavMeshAgent>& f);
    ~NavMeshAgent() override;

protected:
    // --- Hooks ----------------------------------------------------------------------------------
    void onLive() override;
    void onUnlive() override;

public:
    // --- Commands -------------------------------------------------------------------------------
    /// Walk to `target` (world). Taken up at the next physics step; a target that is not finite is
    /// refused with a log line.
    void setDestination(const Vec3& target);
    /// Forget the destination and stand (arrival is then false).
    void resetPath();
    /// The destination last asked for (world), as given.
    const Vec3& destination() const { return destination_; }
    bool hasDestination() const { return status_ != NavPathStatus::None; }
    NavPathStatus pathStatus() const { return status_; }

    /// A stopped agent stands where it is at once and keeps its destination; clearing the flag walks on.
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);

    float speed() const { return speed_; }
    void setSpeed(float s);            ///< 0..kMaxSpeed, else refused with a log line
    float acceleration() const { return acceleration_; }
    void setAcceleration(float a);
    float radius() const { return radius_; }
    void setRadius(float r);           ///< 0.05..kMaxRadius
    float height() const { return height_; }
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float d);
    float baseOffset() const { return baseOffset_; }
    bool updateRotation() const { return updateRotation_; }

    /// In the crowd, standing on the mesh.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    /// Straight-line distance from where the agent stands to the destination's point on the mesh;
    /// 0 without a destination, and with an Invalid one.
    float remainingDistance() const;
    /// Standing within stoppingDistance of the destination's point on the mesh.
    bool hasArrived() const { return arrived_; }
    /// Velocity of the last step (world, units per second).
    const Vec3& velocity() const { return velocity_; }

private:
    friend class NavMeshSystem;
    void parametersChanged() { paramsDirty_ = true; }

    NavMeshSystem* system_ = nullptr;  // while live
    // Run-time state kept by the system (never serialized).
    int crowdIndex_ = -1;              // its slot in the crowd, -1 when not in it
    Vec3 destination_{0, 0, 0};
    Vec3 target_{0, 0, 0};             // the destination's point on the mesh
    Vec3 onMesh_{0, 0, 0};             // where the agent stands on the mesh
    Vec3 velocity_{0, 0, 0};
    NavPathStatus status_ = NavPathStatus::None;
    bool destinationAsked_ = false;    // a new destination waits for the next step
    bool stopped_ = false;
    bool arrived_ = false;
    bool paramsDirty_ = true;
    bool placeFailed_ = false;         // the last try to join the crowd found no mesh (logged)
    bool partialLogged_ = false;
    uint64_t poseVersion_ = 0;         // the transform's version when the agent last wrote it
    uint64_t meshVersionTried_ = 0;    // the mesh build the last failed join was tried on
};

}  // namespace engine
