#pragma once
// The look and motion of each particle preset. A preset is a few layers (an explosion is a flash,
// fire, smoke and sparks) that share the effect's emission: each emitted particle picks a layer
// by its share.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ParticleTypes.h"

namespace engine {

struct ParticleLayer {
    float share = 1;                 // relative chance of a particle belonging to this layer
    ParticleSprite sprite = ParticleSprite::glow;
    bool useFace = false;            // the effect's emoji face instead of `sprite`
    Vec2 lifetime{1, 1};             // seconds, [min, max]
    Vec2 speed{1, 1};                // units per second, [min, max]
    Vec2 size{0.2f, 0.2f};           // world units across at birth, [min, max]
    float endSize = 1;               // size at death, as a factor of the birth size
    Vec3 direction{0, 1, 0};         // local to the effect's object
    float spread = 30;               // degrees around `direction` (180: every way)
    Vec3 spawnExtent{0, 0, 0};       // half extents of the local box particles are born in
    float gravity = 0;               // units per second squared downward (negative: rises)
    float drag = 0;                  // 1/s
    float inherit = 0;               // share of the emitter's own velocity a particle keeps
    float spin = 0;                  // degrees per second, at most, either way
    std::vector<Color> palette;      // birth colour drawn from these
    Color endTint{1, 1, 1, 0};       // colour at death = birth colour * endTint
    bool additive = false;
    bool stretch = false;
    float popIn = 0;                 // seconds to grow from nothing
    float fadeIn = 0;                // seconds to appear from transparent
};

struct ParticlePresetInfo {
    std::vector<ParticleLayer> layers;
    float duration = 1;      // seconds of emission per cycle
    float emissionRate = 0;  // particles per second while emitting
    int burstCount = 0;      // particles at the start of each cycle
    /// The longest a particle of this preset lives.
    float maxLifetime() const;
};

const ParticlePresetInfo& presetInfo(ParticlePreset preset);

}  // namespace engine
