#pragma once
// Removes a one-shot effect once it is over: each frame it looks at the particle effects on its
// object and its children, and once none of them plays (their last particle can have died) it
// destroys its object. An object of looping effects is never over; one without effects goes at once.
//
//   {"name": "MoneyBlast", "components": [{"type": "ParticleEffect", "preset": "MoneyBurst"},
//                                         {"type": "DestroyWhenDone"}]}
#include "engine/content/FieldTable.h"
#include "engine/core/Behaviour.h"

namespace engine {

class DestroyWhenDone : public Behaviour {
public:
    static void describe(Fields<DestroyWhenDone>&) {}

    void OnFrame() override;
};

}  // namespace engine
