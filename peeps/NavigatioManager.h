#pragma once
// Holds the shop's destination point, where every passenger who gets off at the store walks to. The
// store's GoToPoint writes it at its first frame; content may set one beforehand.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class NavigatioManager : public engine::Behaviour {
public:
    TT_COMPONENT(NavigatioManager);
    TT_FIELD(engine::Ref<engine::Transform>, goToEatPoint);  // the hungry peeps' destination (world pose)

    void OnCreate() override;  // registers in the hub
};
