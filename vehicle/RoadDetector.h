#pragma once
// Sits on every collider that counts as road and tells the van's wheels when they touch it. Contact
// is one flag per wheel, not a count: passing from one road collider to the next, whichever of the
// enter and the exit the physics reports last decides the flag until the next contact change.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class RoadDetector : public engine::Behaviour {
public:
    TT_COMPONENT(RoadDetector);

    /// A collider tagged "Wheel" touched this road: its wheel is on the road.
    void OnCollisionEnter(const engine::Collision& collision) override;
    /// A collider tagged "Wheel" left this road: its wheel is off the road.
    void OnCollisionExit(const engine::Collision& collision) override;
};
