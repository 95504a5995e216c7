#pragma once
// The shop's door: a trigger volume that lets in every hungry peep walking through it (PeepEnter).
// A collider tagged "Peep" whose object is no hungry peep (a road peep) is ignored, and so is anything
// else. The trigger must notice the peeps' static colliders, so its object carries a kinematic body.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class DoorToShop : public engine::Behaviour {
public:
    TT_COMPONENT(DoorToShop);
    TT_REQUIRES(engine::Rigidbody);  // kinematic: a trigger notices static colliders only with a body
    TT_REQUIRES(engine::Collider);   // the door's volume, a trigger

    void OnTriggerEnter(engine::Collider& other) override;
};
