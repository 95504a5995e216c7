#pragma once
// Sits on every collider that counts as road and tells the van's wheels when they touch it. A wheel
// is on the road while it touches any road collider: passing from one segment to the next it touches
// both for a moment, and leaving the first does not take it off the road, whichever of the two
// touches the physics reports first.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class RoadDetector : public engine::Behaviour {
public:
    TT_COMPONENT(RoadDetector);

    /// A collider tagged "Wheel" touched this road: its wheel is on the road.
    void OnCollisionEnter(const engine::Collision& collision) override;
    /// A collider tagged "Wheel" left this road: its wheel is off the road unless it still touches
    /// another one (a road that went away without a word no longer counts).
    void OnCollisionExit(const engine::Collision& collision) override;
};
