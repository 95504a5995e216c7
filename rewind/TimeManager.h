#pragma once
// The single rewind controller of a level scene. For now it holds the flux charge that the HUD's bar
// shows; the rewind sequence that spends it comes with the time bodies.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class TimeManager : public engine::Behaviour {
public:
    TT_COMPONENT(TimeManager);
    // A rewind sequence runs, from its first step to its end (peeps ignore cars meanwhile).
    TT_FIELD(bool, isRewinding) = false;
    TT_FIELD(float, fluxCharge) = 1;   // the flux charge, 0..1; 1 is full

    void OnCreate() override;  // registers in the hub
};
