#pragma once
// The heads-up display of a level scene.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class UI_Manager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> tutorialCanvas;  // tutorial overlay of the first level

    static void describe(engine::Fields<UI_Manager>& f);

    void OnCreate() override;

    /// Hides the tutorial overlay.
    void DisableTutorialCanv();
};
