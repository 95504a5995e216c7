#pragma once
// The single rewind controller of a level scene.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class TimeManager : public engine::Behaviour {
public:
    bool isRewinding = false;  // a rewind sequence runs, from its first step to its end

    static void describe(engine::Fields<TimeManager>& f) { f.field("isRewinding", &TimeManager::isRewinding); }

    void OnCreate() override;
};
