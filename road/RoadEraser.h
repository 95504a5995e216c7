#pragma once
// A trigger volume that trails the vehicle a fixed distance behind it and clears what the vehicle has
// left behind: road segments go back to the generator's pool; scenery, peeps and traffic cars are
// destroyed. Once the level's store has been placed it removes nothing any more.
//
// Its x and y stay where the scene put it; its z follows the vehicle (world space, world units). The
// volume's size and shape are the content's: it must reach every collider beside and above the road.
// A long frame (a hiccup, a slow phone) moves it further than its own depth: each frame it also clears
// what lies in the whole span its trigger volumes crossed since the last frame, so nothing thinner
// than a frame's travel slips through between two positions.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class PlayerController;

class RoadEraser : public engine::Behaviour {
public:
    float offset = 135;                      // distance behind the vehicle along z
    engine::Ref<PlayerController> player;    // the vehicle, from the hub on the first frame
    engine::Vec3 offsetVector{0, 0, 0};      // the eraser's world position: own x and y, z behind the vehicle

    static void describe(engine::Fields<RoadEraser>& f);

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    /// The removal itself, on the scene object of the collider that entered.
    void Erase(engine::GameObject& hit);
    /// Erases what lies in the span the trigger volumes crossed moving along z from `fromZ` to where
    /// the eraser stands now.
    void SweepFrom(float fromZ);

    bool placed_ = false;  // has stood behind the vehicle in an earlier frame
    float lastZ_ = 0;      // the eraser's z at the end of the previous frame
};
