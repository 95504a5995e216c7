#pragma once
// The single rewind controller of a level scene.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class TimeManager : public engine::Behaviour {
public:
    TT_COMPONENT(TimeManager);
    // A rewind sequence runs, from its first step to its end (peeps ignore cars meanwhile).
    TT_FIELD(bool, isRewinding) = false;

    void OnCreate() override;  // registers in the hub
};
