#pragma once
// The single rewind controller of a level scene.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class TimeManager : public engine::Behaviour {
public:
    bool isRewinding = false;  // a rewind sequence runs, from its first step to its end (peeps ignore cars then)

    static void describe(engine::Fields<TimeManager>& f);

    void OnCreate() override;
};
