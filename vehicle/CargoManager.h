#pragma once
// The passenger cargo on the van's roof. The van finds it on its own object at its first frame; the
// seats, the swaying tower and the unloading at the store join it with the passengers.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class CargoManager : public engine::Behaviour {
public:
    TT_COMPONENT(CargoManager);
};
