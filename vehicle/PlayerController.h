#pragma once
// The player's van: a rigid body on a straight road along world z. It waits for the first press of
// the pointer, then each physics step drives forward, steers toward the pointer's horizontal position,
// turns its heading with its sideways speed, rolls into hard steering (throwing sparks past the roll
// limit), skids on sudden sideways speed changes and presses itself onto the road with extra gravity.
// Units: world units and seconds; every physics-step value is per fixed (scaled) step.
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace engine {
struct Collision;
class Rigidbody;
class ParticleEffect;
class Text;
}  // namespace engine
class Wheel;
class Peep;
class CargoManager;

class PlayerController : public engine::Behaviour {
public:
    float maxSpeed = 40;                 // no drive above this speed (velocity length); full steering at this forward speed
    float acceleration = 0.2f;           // drive acceleration along the van's forward, units/s²
    engine::Vec3 centerOfMass{0, 0, 0};  // given to the body at the first frame, body-local
    float sideForce = 0;                 // sideways velocity change per driven step per unit of steering, at full speed
    float sideMaxForce = 0;
    float sideDamping = 0.95f;           // factor on the sideways velocity every driven step
    float angularDamping = 0.95f;        // factor on the yaw rate every driven step
    float brakesDamping = 0.9f;          // factor on the forward velocity in a skidding step
    float maxTiltAngle = 20;             // roll limit, degrees
    float tiltForce = 20;                // roll torque gain
    float maxTiltMagnitude = 0;          // largest length of the roll torque vector
    float turnSpeed = 1;
    float sideMoveMult = 0;
    float trackWidthLimit = 6.7f;
    std::vector<engine::Ref<engine::GameObject>> parts;  // pieces that fly off when the van is destroyed
    engine::Ref<engine::GameObject> explosionFX;         // switched on when the van is destroyed
    engine::Ref<engine::ParticleEffect> sparksLeft;      // sparks under the left side
    engine::Ref<engine::ParticleEffect> sparksRight;     // sparks under the right side
    engine::Ref<engine::Transform> mesh;                 // the visible body
    engine::Vec3 baseTurnRotation{0, 0, 0};
    engine::Ref<engine::Text> peepText;                  // number of collected peeps (may be empty)
    engine::Ref<engine::Text> speedText;                 // the steering value with one decimal (may be empty)
    engine::Ref<Peep> fakePeep;                          // dresses the bonus passengers of a rival car
    engine::Ref<engine::Rigidbody> rb;                   // the van's own body, found at the first frame
    float mousePos = 0;                                  // pointer x relative to the screen's centre, pixels
    float sideMoveIndex = 0;                             // steering value, -0.5 (left) .. 0.5 (right); 0 when not held
    engine::Vec3 newPos{0, 0, 0};                        // the van's position at its first frame
    engine::Vec3 sideDampVector{0, 0, 0};
    engine::Vec3 angularDampVector{0, 0, 0};             // the damped angular velocity of the last driven step
    engine::Vec3 angularClampVector{0, 0, 0};
    engine::Vec3 angualarVelocity{0, 0, 0};
    engine::Vec3 rotationVector{0, 0, 0};                // Euler degrees applied in the last driven step
    float step = 0;
    float turnLerp = 0;
    float moveLerp = 0;
    float turnSpeedMult = 0;                             // forward speed factor of the steering, 0..1
    bool crashed = false;                                // a crash stops the driving until a rewind ends
    bool move = false;                                   // set by the first press; driving runs only while set
    float lastHorizontalVelocity = 0;                    // x velocity left at the end of the last driven step
    engine::Ref<CargoManager> cargoMng;                  // the cargo on the van's own object
    int peepsCollected = 0;
    float additionalGravityMult = 0;                     // extra gravity as a factor of the world's gravity
    engine::TemplateRef collisionFX;                     // cloned where a rewound crash hit
    std::vector<engine::Ref<Wheel>> wheels;              // the van's wheels; at least one
    float horizontalSkidVelocity = 5;
    engine::Ref<engine::GameObject> mailman;             // the driver figure
    float deltaHorizontalVelocity = 0;                   // |change of the x velocity| over the last driven step
    float deltaLerp = 0;                                 // roll factor from deltaHorizontalVelocity, 0..1

    /// Run-time only: how this level's drive ended up, for the run's summary.
    struct CrashCounts {
        int crashes = 0;      // contacts that counted as a crash (rewound or not)
        bool wrecked = false; // the van was destroyed
        bool parked = false;  // the van parked at the store
    } crashCounts;

    static void describe(engine::Fields<PlayerController>& f);

    /// Before its cargo's and the time bodies' first frames: they read `rb`.
    int firstFrameOrder() const override { return -100; }

    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    /// The crash decision (see PlayerCrash.cpp): scenery ("Enviro") or a traffic car's model is a
    /// crash while driving; the road's own colliders ("RoadCollider") never are. A crash stops the van
    /// dead; with the rewind available the time manager rewinds it, otherwise the van is wrecked.
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// Stops both spark effects (a rewind starts).
    void StopSparks();
    /// The van has reached the store's park zone: the drive stops, the van brakes (drag 5) leaving
    /// skid marks, is frozen and levelled 1 s later, and the passengers start getting off.
    void Park();

private:
    /// Wrecks the van: explosion, capsule off, the parts thrown off as bodies of their own, the
    /// passengers released, the restart button shown and the driver hidden.
    void Destruction();
    /// After 1 s of game time: kinematic, and turned over 0.5 s to stand level (roll 0).
    engine::Routine MakeKinematic();
    void MovePhys();
    void TurningPhys();
    int GroundedCount() const;
    bool SparksPlaying() const;
};
