#pragma once
// A bystander who only animates: at its first frame it picks its dance, its guitar or its shooting
// animation from its settings, through the animator on its own object ("Dancer" and "Guitar" bools,
// the triggers "Dance1".."Dance5" and "Shoot1".."Shoot2"). A dancer with `guitar` plays the guitar
// instead of dancing; `shooter` counts only without `dancer`; `guitar` alone does nothing.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
}

class AmbientPeople : public engine::Behaviour {
public:
    bool guitar = false;                  // plays the guitar (only together with dancer)
    bool dancer = false;                  // dances
    int danceID = 1;                      // which dance, 1..5
    bool shooter = false;                 // shoots (only without dancer)
    int shootID = 1;                      // which shooting animation, 1..2
    engine::Ref<engine::Animator> anim;   // the animator on its own object, from the first frame

    static void describe(engine::Fields<AmbientPeople>& f);

    void OnFirstFrame() override;
};
