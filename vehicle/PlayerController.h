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
class Collider;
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
    TT_COMPONENT(PlayerController);
    TT_REQUIRES(engine::Rigidbody);  // the van's own body (`rb`)
    TT_REQUIRES(CargoManager);       // the passengers' seats (`cargoMng`)
    // No drive above this speed (velocity length); full steering at this forward speed.
    TT_FIELD(float, maxSpeed, engine::Range{0, 1000}) = 40;
    TT_FIELD(float, acceleration) = 0.2f;  // drive acceleration along the van's forward, units/s²
    TT_FIELD(engine::Vec3, centerOfMass, engine::Range{-100, 100}){0, 0, 0};  // given to the body at the first frame, body-local
    // Sideways velocity change per driven step per unit of steering, at full speed.
    TT_FIELD(float, sideForce) = 0;
    TT_FIELD(float, sideMaxForce) = 0;
    TT_FIELD(float, sideDamping, engine::Range{0, 1}) = 0.95f;     // factor on the sideways velocity every driven step
    TT_FIELD(float, angularDamping, engine::Range{0, 1}) = 0.95f;  // factor on the yaw rate every driven step
    TT_FIELD(float, brakesDamping, engine::Range{0, 1}) = 0.9f;    // factor on the forward velocity in a skidding step
    TT_FIELD(float, maxTiltAngle, engine::Range{0, 180}) = 20;     // roll limit, degrees
    TT_FIELD(float, tiltForce) = 20;                               // roll torque gain
    TT_FIELD(float, maxTiltMagnitude, engine::Range{0, 1000}) = 0;  // largest length of the roll torque vector
    TT_FIELD(float, turnSpeed) = 1;
    TT_FIELD(float, sideMoveMult) = 0;
    TT_FIELD(float, trackWidthLimit) = 6.7f;
    TT_FIELD(std::vector<engine::Ref<engine::GameObject>>, parts);  // pieces that fly off when the van is destroyed
    TT_FIELD(engine::Ref<engine::GameObject>, explosionFX);         // switched on when the van is destroyed
    TT_FIELD(engine::Ref<engine::ParticleEffect>, sparksLeft);      // sparks under the left side
    TT_FIELD(engine::Ref<engine::ParticleEffect>, sparksRight);     // sparks under the right side
    TT_FIELD(engine::Ref<engine::Transform>, mesh);                 // the visible body
    TT_FIELD(engine::Vec3, baseTurnRotation){0, 0, 0};
    TT_FIELD(engine::Ref<engine::Text>, peepText);   // number of collected peeps (may be empty)
    TT_FIELD(engine::Ref<engine::Text>, speedText);  // the steering value with one decimal (may be empty)
    TT_FIELD(engine::Ref<Peep>, fakePeep);           // dresses the bonus passengers of a rival car
    TT_FIELD(engine::Ref<engine::Rigidbody>, rb, engine::Hidden{});  // the van's own body, found at the first frame
    TT_FIELD(float, mousePos) = 0;       // pointer x relative to the screen's centre, pixels
    TT_FIELD(float, sideMoveIndex) = 0;  // steering value, -0.5 (left) .. 0.5 (right); 0 when not held
    TT_FIELD(engine::Vec3, newPos){0, 0, 0};  // the van's position at its first frame
    TT_FIELD(engine::Vec3, sideDampVector){0, 0, 0};
    TT_FIELD(engine::Vec3, angularDampVector){0, 0, 0};  // the damped angular velocity of the last driven step
    TT_FIELD(engine::Vec3, angularClampVector){0, 0, 0};
    TT_FIELD(engine::Vec3, angualarVelocity){0, 0, 0};
    TT_FIELD(engine::Vec3, rotationVector){0, 0, 0};  // Euler degrees applied in the last driven step
    TT_FIELD(float, step) = 0;
    TT_FIELD(float, turnLerp) = 0;
    TT_FIELD(float, moveLerp) = 0;
    TT_FIELD(float, turnSpeedMult) = 0;  // forward speed factor of the steering, 0..1
    TT_FIELD(bool, crashed) = false;     // a crash stops the driving until a rewind ends
    TT_FIELD(bool, move) = false;        // set by the first press; driving runs only while set
    TT_FIELD(float, lastHorizontalVelocity) = 0;      // x velocity left at the end of the last driven step
    TT_FIELD(engine::Ref<CargoManager>, cargoMng);    // the cargo on the van's own object
    TT_FIELD(int, peepsCollected) = 0;
    TT_FIELD(float, additionalGravityMult) = 0;       // extra gravity as a factor of the world's gravity
    TT_FIELD(engine::TemplateRef, collisionFX);       // cloned where a rewound crash hit
    TT_FIELD(std::vector<engine::Ref<Wheel>>, wheels, engine::Range{1, 16}, engine::Required{});  // the van's wheels
    TT_FIELD(float, horizontalSkidVelocity) = 5;
    TT_FIELD(engine::Ref<engine::GameObject>, mailman);  // the driver figure
    TT_FIELD(float, deltaHorizontalVelocity) = 0;  // |change of the x velocity| over the last driven step
    TT_FIELD(float, deltaLerp) = 0;                // roll factor from deltaHorizontalVelocity, 0..1

    /// Run-time only: how this level's drive ended up, for the run's summary.
    struct CrashCounts {
        int crashes = 0;       // contacts that counted as a crash (rewound or not)
        bool wrecked = false;  // the van was destroyed
        bool parked = false;   // the van parked at the store
    } crashCounts;

    /// Before its cargo's and the time bodies' first frames: they read `rb`.
    int firstFrameOrder() const override { return -100; }

    void OnCreate() override;  // registers in the hub
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    /// Pickups, in every state of the van: a peep becomes a passenger worth 2 cash; a rival car's
    /// "RivalCar" collider is switched off at once (the same rival counts once), the car explodes and
    /// two bonus passengers come about 0.2 s and 0.4 s later.
    void OnTriggerEnter(engine::Collider& other) override;
    /// The crash decision (see PlayerCrash.cpp): scenery ("Enviro") or a traffic car's model is a
    /// crash while driving; the road's own colliders ("RoadCollider") never are. A crash stops the van
    /// dead; with the rewind available the time manager rewinds it, otherwise the van is wrecked.
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// Stops both spark effects (a rewind starts).
    void StopSparks();
    /// The van has reached the store's park zone: the drive stops, the van brakes (drag 5) leaving
    /// skid marks, is frozen and levelled 1 s later, and the passengers start getting off.
    void Park();
    /// One bonus passenger of a rival car, dressed as `fakePeep`, with its popup and cash.
    void CollectPeepFake();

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
    engine::Routine FakePeepSeat();
};
