#pragma once
// The player's vehicle.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class PlayerController : public engine::Behaviour {
public:
    static void describe(engine::Fields<PlayerController>&) {}

    void OnCreate() override;
};
