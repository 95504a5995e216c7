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
    TT_COMPONENT(AmbientPeople);
    TT_FIELD(bool, guitar) = false;                      // plays the guitar (only together with dancer)
    TT_FIELD(bool, dancer) = false;                      // dances
    TT_FIELD(int, danceID, engine::Range{1, 5}) = 1;     // which dance
    TT_FIELD(bool, shooter) = false;                     // shoots (only without dancer)
    TT_FIELD(int, shootID, engine::Range{1, 2}) = 1;     // which shooting animation
    TT_FIELD(engine::Ref<engine::Animator>, anim);       // the animator on its own object, from the first frame

    void OnFirstFrame() override;
};
