#pragma once
// A traffic car: the behaviour on the root of every car the traffic manager places. Once initialized
// it drives along its own forward at `speed`, sways slowly from side to side, and every 0.2 s looks
// ahead for a slower car: it brakes to that car's speed, and once it has matched it exactly it may
// pull over into the other lane (its x mirrored) and speed up again when the lane ahead is clear.
// A car turner sends it off the road; a rival car the van touches explodes.
//
// A car is three levels of objects: this root (no collider on the car layer), the model under it
// (tagged "Car"), and the model's colliders on the car layer right under the model. From any car
// collider, its parent is the model and its parent's parent is the car's root.
//
// Units: world units, seconds of scaled game time, speeds in units per second. The root's parent
// ("TrafficHolder") sits at the origin unrotated, so the root's local pose is its world pose.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class TimeBody;
namespace engine { class Collider; }

class Traffic : public engine::Behaviour {
public:
    TT_COMPONENT(Traffic);
    TT_FIELD(float, speed, engine::Range{0, 1000}) = 0;  // driving speed; set by the spawner, changed by the speed tweens
    // Percent chance of a lane change once matched to the car ahead.
    TT_FIELD(float, laneChangeChance, engine::Range{0, 100}) = 5;
    TT_FIELD(engine::LayerMask, carLayer);  // the car colliders' layer: every look-ahead and proximity test ("Ray")
    TT_FIELD(engine::Vec3, rayOffset){0, 0, 0};  // origin of the look-ahead: the car's x and z at height 1.5
    TT_FIELD(bool, speedAligned) = false;  // braking to the car ahead (0.5 s); the look-ahead origin holds still
    TT_FIELD(engine::TemplateRef, explosionFX);  // the effect Explode leaves behind
    TT_FIELD(bool, initialized) = false;         // the car drives; set by Initialize
    // The time body on this object, when it has one (found by Initialize).
    TT_FIELD(engine::Ref<TimeBody>, timebody, engine::Hidden{});

    static constexpr float kLookInterval = 0.2f;   // seconds between two looks ahead
    static constexpr float kLookRadius = 3;        // the look-ahead sphere's radius
    static constexpr float kLookDistance = 15;     // how far ahead the sphere is swept
    static constexpr float kLookHeight = 1.5f;     // height of the look-ahead origin
    static constexpr float kNearbyRadius = 5;      // another car this close stops a lane change
    static constexpr float kBrakeSeconds = 0.5f;
    static constexpr float kExplosionHeight = 2;   // the effect's height, whatever the car's

    void OnFrame() override;
    void OnDestroy() override;  // leaves the traffic manager's list

    /// Starts the car: finds its time body, drives, sways and looks ahead every 0.2 s.
    void Initialize();
    /// Starts one more sway: local x to a random point within 1 of where the car is, back and forth
    /// over 1..4 s, for ever. Tweens already running are left alone.
    void StartWiggle();
    /// Leaves the explosion effect at the car's x and z, 2 up, and destroys the car.
    void Explode();
    /// Turns the car off the road: its looks ahead and transform tweens end, and it turns by the
    /// shortest way to face +x (at x >= 0) or -x over 1 s, still driving along its own forward.
    void FinishTurn();
    /// True when a collider of another car is within 5 of this car's position.
    bool CheckNearbyCars() const;

private:
    engine::Routine SpeedCheck();
    /// The car the look-ahead sphere meets first, when the first collider it meets is another car's.
    Traffic* CarAhead() const;
    /// The look-ahead sphere meets any collider on the car layer.
    bool LaneAheadTaken() const;
    /// A collider belongs to a car other than this one (its parent's parent is not this root).
    bool OtherCar(const engine::Collider& c) const;

    bool turned_ = false;  // FinishTurn has run once (the turn is counted once per car)
};
