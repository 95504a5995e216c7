#pragma once
// Money popups and emoji bursts.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class PopUpManager : public engine::Behaviour {
public:
    TT_COMPONENT(PopUpManager);

    void OnCreate() override;  // registers in the hub
};
