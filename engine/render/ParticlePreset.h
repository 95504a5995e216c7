#pragma once
// The look and motion of a particle effect, kept as content: <content>/assets/effects/<Name>.json,
// named by a ParticleEffect's `preset` ("preset": "Sparks"). A new kind of effect is a new file.
//
//   {"description": "Curb dust: soft sandy puffs that swell, drift up a little and fade.",
//    "duration": 1, "emissionRate": 28, "burstCount": 0,
//    "layers": [ {"sprite": "puff", "lifetime": [0.6, 1.1], "speed": [0.6, 2], "size": [0.45, 0.8],
//                 "palette": ["#d6c4a0bf"], "endTint": [1, 1, 1, 0], ...} ]}
//
// A preset is one or more layers (an explosion is a flash, fire, smoke and sparks) that share the
// effect's emission: each particle of a burst goes to the layers by their shares, and each particle of
// the steady emission draws its layer by them. Ranges [min, max] are drawn uniformly per particle.
// The launch check refuses a preset without layers, a layer of no share, a range whose min is above
// its max, negative times, sizes and speeds, and any number beyond ±1e6, naming the file and the field.
#include <string>
#include <vector>

#include "engine/content/FieldTable.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleTypes.h"

namespace engine {

struct ParticleLayer {
    std::string name;                // for the reader of the file ("smoke"); not used otherwise
    float share = 1;                 // relative chance of a particle belonging to this layer (> 0)
    ParticleSprite sprite = ParticleSprite::glow;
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
    std::vector<Color> palette;      // birth colour drawn from these (none: white)
    Color endTint{1, 1, 1, 0};       // colour at death = birth colour * endTint
    bool additive = false;
    bool stretch = false;
    float popIn = 0;                 // seconds to grow from nothing
    float fadeIn = 0;                // seconds to appear from transparent

    static void describe(Fields<ParticleLayer>& f);
};

struct ParticlePreset {
    static constexpr const char* kAssetFolder = "effects";   // assets/effects/<Name>.json

    std::string description;  // what the effect shows, for the reader of the file
    float duration = 1;       // seconds of emission per cycle
    float emissionRate = 0;   // particles per second while emitting
    int burstCount = 0;       // particles at the start of each cycle
    std::vector<ParticleLayer> layers;

    /// The longest a particle of this preset lives (seconds).
    float maxLifetime() const;

    static void describe(Fields<ParticlePreset>& f);
    /// The faults of a preset file that no single field shows (see the top of this file).
    void checkContent(ReadContext& ctx) const;
};

}  // namespace engine
