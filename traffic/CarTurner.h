#pragma once
// A trigger volume at a side road that sends the traffic cars entering it off the road (Traffic's
// FinishTurn), except while the time manager rewinds: a car played back through the volume stays
// on its recorded way. Where turners stand and how large they are is the level's content; a turner
// notices the cars' static colliders only when its object carries a kinematic Rigidbody.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class CarTurner : public engine::Behaviour {
public:
    TT_COMPONENT(CarTurner);

    /// A car collider (its parent tagged "Car") entered: that car turns, unless a rewind runs. A car
    /// with several colliders turns again at each, toward the side its x has then.
    void OnTriggerEnter(engine::Collider& other) override;
};
