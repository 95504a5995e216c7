#pragma once
// Ground that agents walk on: the upward faces of its box (no steeper than the build's slope) join the
// navigation mesh, less a margin of the agent radius at walls and drops.
//
//   {"type": "NavSurface", "size": [13, 0.4, 50], "center": [0, -0.2, 15]}
#include "engine/nav/NavVolume.h"

namespace engine {

class NavSurface final : public NavVolume {
public:
    static void describe(Fields<NavSurface>& f) { describeVolume(f); }
    Kind kind() const override { return Kind::Walkable; }
};

}  // namespace engine
