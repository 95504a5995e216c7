#pragma once
// The pedestrian spawner of a level scene.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class PeepManager : public engine::Behaviour {
public:
    static void describe(engine::Fields<PeepManager>&) {}

    void OnCreate() override;
};
