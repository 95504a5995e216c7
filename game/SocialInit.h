#pragma once
// Starts the social network SDK once per run.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class SocialInit : public engine::Behaviour {
public:
    TT_COMPONENT(SocialInit);

    void OnCreate() override;
};
