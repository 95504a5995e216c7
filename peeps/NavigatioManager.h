#pragma once
// Holds the shop destination point that passengers walk to.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class NavigatioManager : public engine::Behaviour {
public:
    TT_COMPONENT(NavigatioManager);

    void OnCreate() override;  // registers in the hub
};
