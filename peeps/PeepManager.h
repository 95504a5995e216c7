#pragma once
// The pedestrian spawner of a level scene.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class PeepManager : public engine::Behaviour {
public:
    TT_COMPONENT(PeepManager);

    void OnCreate() override;  // registers in the hub
};
