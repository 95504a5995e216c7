#pragma once
// Keeps its object level with a target along the road: each frame the object's world z becomes the
// target's world z, while its x and y stay where they were at its first frame. The level camera
// rides behind and above the van this way, looking down the road, without swaying when it steers
// or bounces.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class SimpleFollow : public engine::Behaviour {
public:
    TT_COMPONENT(SimpleFollow);
    TT_FIELD(engine::Ref<engine::Transform>, objectToFollow);  // the target followed (the van)
    TT_FIELD(engine::Vec3, newVector){0, 0, 0};  // world position written each frame; own position at first frame

    void OnFirstFrame() override;
    void OnFrame() override;
};
