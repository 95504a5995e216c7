#pragma once
// The data of particle effects: sprites and one simulated particle (presets: ParticlePreset.h).
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// The pictures particles are drawn with: cells of one procedural texture, no image files. Content
/// names them in a preset's layers ("sprite": "puff").
enum class ParticleSprite : uint8_t {
    glow, puff, square, bill, coin, star, heart, ring,
    faceHappy, faceLove, faceLaugh, faceYum, faceWow, faceCool,
};
inline constexpr int kParticleSpriteCount = 14;
const std::vector<std::pair<ParticleSprite, const char*>>& enumNames(ParticleSprite);

/// One particle, in world space. Times are scaled seconds.
struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};       // units per second
    float age = 0;
    float lifetime = 1;
    float startSize = 1, endSize = 1;   // world units across
    float rotation = 0, spin = 0;       // radians, radians per second (in the screen plane)
    Color startColor, endColor;
    float gravity = 0;            // units per second squared, downward
    float drag = 0;               // 1/s: the share of its speed a particle loses per second
    float popIn = 0;              // seconds over which a particle grows from nothing to its size
    float fadeIn = 0;             // seconds over which a particle's alpha rises from 0
    ParticleSprite sprite = ParticleSprite::glow;
    bool additive = false;        // adds light (fire, sparks) instead of covering what is behind
    bool stretch = false;         // drawn as a streak along its motion
};

}  // namespace engine
