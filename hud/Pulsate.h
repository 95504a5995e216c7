#pragma once
// Pulses its object's scale, back and forth without end, for as long as the object lives; nothing of
// it outlives the object.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class Pulsate : public engine::Behaviour {
public:
    TT_COMPONENT(Pulsate);
    TT_FIELD(float, scale, engine::Range{0, 100}) = 1.5f;       // factor on the local scale at the far end
    TT_FIELD(float, interval, engine::Range{0.001f, 100}) = 0.5f;  // seconds of one half pulse

    void OnFirstFrame() override;
    void OnDestroy() override;
};
