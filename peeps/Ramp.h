#pragma once
// Stands a line of peeps on whatever surface lies under its ray point (a ramp's slope or deck): at its
// first frame it casts `peepNumber` rays straight down, 10 long, against the default layers (trigger
// volumes such as other peeps do not count), and clones the spawner's peep template at every hit,
// with `rampPeep` set before the clone's first frame so that it never runs from cars. After a hit the
// next ray starts `spawnInterval` further along z; after a miss it starts from the same point, so a
// first ray that misses places nothing at all. The ramp gives its peeps a colour of their own (a new
// draw into the spawner's currentColor). Ramp peeps are not in the spawner's peepList: a rewind does
// not reach their animation.
//
// World space, world units. Needs the hub's PeepManager (its template and colour); without one the
// ramp stands nobody.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class Ramp : public engine::Behaviour {
public:
    /// Length of every downward ray.
    static constexpr float kRayLength = 10;

    TT_COMPONENT(Ramp);
    TT_FIELD(engine::Ref<engine::Transform>, raypoint, engine::Required{});  // the first ray origin
    TT_FIELD(int, peepNumber, engine::Range{0, 100}) = 0;          // rays cast, and so peeps at most
    TT_FIELD(float, spawnInterval, engine::Range{-100, 100}) = 0;  // z step between ray origins after a hit
    TT_FIELD(engine::Vec3, spawnOffset){0, 0, 0};                  // the current ray origin (world)

    void OnFirstFrame() override;
};
