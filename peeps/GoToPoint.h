#pragma once
// Marks its object as the shop's destination point: at its first frame it becomes `goToEatPoint` of
// the hub's navigation manager. The point must lie on walkable ground (a NavSurface), behind the door.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class GoToPoint : public engine::Behaviour {
public:
    TT_COMPONENT(GoToPoint);

    void OnFirstFrame() override;
};
