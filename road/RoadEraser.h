#pragma once
// A trigger volume that trails the vehicle a fixed distance behind it and clears what the vehicle has
// left behind: road segments go back to the generator's pool; scenery, peeps and traffic cars are
// destroyed. Once the level's store has been placed it removes nothing any more.
//
// Its x and y stay where the scene put it; its z follows the vehicle (world space, world units). The
// volume's size and shape are the content's: it must reach every collider beside and above the road.
// A physics step tests the trigger where the eraser stands; a long frame (a hiccup, a slow phone)
// moves it further than its own depth before the next step. So each frame it also clears what lies in
// the gap between its volumes where a step last tested them and where they stand now: nothing thinner
// than a frame's travel slips through, and at ordinary frame rates (no gap) nothing changes.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class PlayerController;

class RoadEraser : public engine::Behaviour {
public:
    TT_COMPONENT(RoadEraser);
    TT_FIELD(float, offset, engine::Range{0, 10000}) = 135;  // distance behind the vehicle along z
    TT_FIELD(engine::Ref<PlayerController>, player);         // the vehicle, from the hub on the first frame
    TT_FIELD(engine::Vec3, offsetVector){0, 0, 0};  // the eraser's world position: own x and y, z behind the vehicle

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    /// The removal itself, on the scene object of the collider that entered.
    void Erase(engine::GameObject& hit);
    /// Erases what lies between the trigger volumes as they stood with the eraser at z `fromZ` and
    /// as they stand now (they moved along z only).
    void SweepGapFrom(float fromZ);

    bool tested_ = false;  // a physics step has tested the volumes since the first frame
    float testedZ_ = 0;    // the eraser's z when a physics step last tested them
};
