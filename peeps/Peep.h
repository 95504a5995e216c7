#pragma once
// One pedestrian beside the road. The van's `fakePeep` points at one; the pedestrian's own fields and
// hooks (colour, idle animation, flight from cars) join this class with the pedestrians.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class Peep : public engine::Behaviour {
public:
    TT_COMPONENT(Peep);
};
