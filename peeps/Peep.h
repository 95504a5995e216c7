#pragma once
// One pedestrian by the road. At its first frame it takes its own material (the first Model in the
// peep or its children: the one its tinted limbs share) and colours it with the spawner's current
// colour; then it switches its animator on after a random 0..1.5 s and checks five times a second
// whether a car is coming up behind it along its line. While one is, it runs straight away from the
// road's centre line ("Move" true); otherwise it keeps turning to face the van.
//
// Variants: a ramp peep (`rampPeep`, set by the ramp that stood it) never checks for cars; a fake peep
// (`fakePeep`, the one the van keeps to dress its bonus passengers) only takes its colour.
//
// World space, world units, scaled seconds. The car check is one ray per peep every 0.2 s: from
// (x, 1, z) along -z, `carDetectionRange` long, against `carLayer`; during a rewind (the hub's time
// manager `isRewinding`) no car counts. Animator parameters: "Move" (bool), "Direction" (float:
// 1 forward, 0 frozen, -1 backwards). A row peep leaves its spawner's `peepList` when destroyed.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
class Model;
}  // namespace engine

class Peep : public engine::Behaviour {
public:
    /// Seconds between two car checks (scaled time).
    static constexpr float kCarCheckInterval = 0.2f;
    /// Longest random wait before the animator is switched on (scaled seconds).
    static constexpr float kMaxAnimatorDelay = 1.5f;
    /// Height of the car ray above the ground plane, whatever the peep's own height.
    static constexpr float kCarRayHeight = 1;

    TT_COMPONENT(Peep);
    TT_FIELD(float, runSpeed, engine::Range{0, 100}) = 0;            // running speed while fleeing, units per second
    TT_FIELD(float, carDetectionRange, engine::Range{0, 1000}) = 0;  // length of the car ray
    TT_FIELD(engine::Ref<engine::Transform>, player);    // the van's transform, from the hub on the first frame
    TT_FIELD(engine::Ref<engine::Animator>, anim, engine::Required{});  // the peep's animator (authored switched off)
    TT_FIELD(engine::Ref<engine::Model>, mat);  // the model holding the peep's own material, from the first frame
    TT_FIELD(bool, fakePeep) = false;           // only takes its colour: no routines, nothing per frame
    TT_FIELD(bool, rampPeep) = false;           // stood by a ramp: never checks for cars
    TT_FIELD(engine::LayerMask, carLayer);      // the layers on which the ray finds cars
    TT_FIELD(bool, carDetected) = false;        // the last check found a car: the peep is fleeing
    TT_FIELD(engine::Vec3, lookVector){0, 0, 0};  // the point the peep last turned to face

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;  // a row peep leaves its spawner's peepList

    /// Sets "Direction" of the animator to -1, 1 and 0.
    void ReverseAnimator();
    void NormalizeAnimator();
    void StopAnimator();

private:
    engine::Routine DelayedAnimatorStart();
    engine::Routine CarCheck();
    /// One look along the peep's line: a car is behind it and no rewind runs.
    bool CarBehind() const;
    void SetDirection(float direction);
};
