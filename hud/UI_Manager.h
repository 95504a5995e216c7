#pragma once
// The heads-up display of a level scene.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class UI_Manager : public engine::Behaviour {
public:
    TT_COMPONENT(UI_Manager);
    TT_FIELD(engine::Ref<engine::GameObject>, tutorialCanvas);  // tutorial overlay of the first level

    void OnCreate() override;  // registers in the hub

    /// Hides the tutorial overlay.
    void DisableTutorialCanv();
    TT_COMMAND(DisableTutorialCanv);
};
