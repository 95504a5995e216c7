#pragma once
// The single rewind controller of a level scene.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class TimeManager : public engine::Behaviour {
public:
    TT_COMPONENT(TimeManager);

    void OnCreate() override;  // registers in the hub
};
