#pragma once
// A volume agents never enter: a wall, a shop's front. Where its box stands the ground is cut out of
// the navigation mesh, and the mesh keeps the agent radius away from it. Its top is not walkable.
//
//   {"type": "NavObstacle", "size": [9.4, 8, 0.4], "center": [-6.3, 4, -6.8]}
#include "engine/nav/NavVolume.h"

namespace engine {

class NavObstacle final : public NavVolume {
public:
    static void describe(Fields<NavObstacle>& f) { describeVolume(f); }
    Kind kind() const override { return Kind::Obstacle; }
};

}  // namespace engine
