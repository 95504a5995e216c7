#pragma once
// The park zone in front of the store: a trigger volume that parks the van driving into it, once.
// After parking the van the zone switches its own object off, so a second entry finds nothing.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace engine { class Collider; }

class ParkZone : public engine::Behaviour {
public:
    TT_COMPONENT(ParkZone);
    TT_REQUIRES(engine::Collider);  // its trigger volume

    /// The van's own collider ("Player") parks the van; any other collider is ignored.
    void OnTriggerEnter(engine::Collider& other) override;
};
