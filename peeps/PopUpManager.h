#pragma once
// Money popups and emoji bursts.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class PopUpManager : public engine::Behaviour {
public:
    static void describe(engine::Fields<PopUpManager>&) {}

    void OnCreate() override;
};
