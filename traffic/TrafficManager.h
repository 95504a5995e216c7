#pragma once
// Fills the road ahead of the vehicle with rows of traffic cars. The vehicle's first press starts
// them through InitializeTraffic.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class TrafficManager : public engine::Behaviour {
public:
    TT_COMPONENT(TrafficManager);
    TT_FIELD(bool, gameStarted) = false;  // set once InitializeTraffic has run; later cars start at once

    void OnCreate() override;  // registers in the hub

    /// Starts every listed car, then marks the game started.
    virtual void InitializeTraffic();
};
