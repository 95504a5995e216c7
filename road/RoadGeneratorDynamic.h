#pragma once
// Lays road segments ahead of the vehicle.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class RoadGeneratorDynamic : public engine::Behaviour {
public:
    static void describe(engine::Fields<RoadGeneratorDynamic>&) {}

    void OnCreate() override;
};
