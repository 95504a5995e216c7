#pragma once
// A particle effect: camera-facing particles simulated on the CPU in world space (sparks stay
// behind a moving car). The preset, a content file (assets/effects/<Name>.json, ParticlePreset.h),
// gives the look and motion; the fields below shape the emission.
//
//   {"type": "ParticleEffect", "preset": "Dust", "looping": true, "playOnAwake": false}
//
// An effect without a preset (or whose preset could not be read: the file then failed to load)
// plays for its duration and gives off nothing.
//
// Timing, all in scaled game seconds (slow motion slows an effect, time scale 0 freezes it):
//   play() starts a cycle: `burstCount` particles at once, then `emissionRate` per second for
//   `duration` seconds. A looping effect starts a new cycle (with its burst) every `duration` seconds
//   until stop(). A one-shot effect stops emitting after `duration` and counts as playing until its
//   last particle can have died: duration + the preset's longest particle lifetime after play().
//   stop() ends the playing at once; particles already out live on and fade.
//   play() on an effect that is playing starts the cycle again (a new burst where it stands now).
// Switching the object on plays the effect when `playOnAwake` is set; switching it off stops it and
// removes its particles. The playing state is the same headless and windowed; only the particles
// themselves are simulated by the renderer, and only when there is one.
#include <cstdint>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ParticlePreset.h"
#include "engine/render/ParticleTypes.h"

namespace engine {

class ParticleEffect : public Component {
public:
    AssetRef<ParticlePreset> preset;
    bool looping = false;
    float duration = -1;       // seconds of one emission cycle; below 0: the preset's
    float emissionRate = -1;   // particles per second while emitting; below 0: the preset's
    int burstCount = -1;       // particles at the start of each cycle; below 0: the preset's
    float lifetimeScale = 1;   // factor on the preset's particle lifetimes
    float sizeScale = 1;       // factor on the preset's particle sizes
    float speedScale = 1;      // factor on the preset's particle speeds
    Color tint{1, 1, 1, 1};    // multiplies the preset's colours
    bool playOnAwake = true;

    static void describe(Fields<ParticleEffect>& f);

protected:
    void onLive() override;
    void onUnlive() override;

public:
    void play();
    void stop();
    /// Stops and removes every particle at once.
    void clear();
    bool isPlaying() const;
    /// Playing and still giving off new particles.
    bool isEmitting() const;

    float effectiveDuration() const;
    float effectiveEmissionRate() const;
    int effectiveBurstCount() const;
    /// The longest any particle of this effect lives (scaled seconds).
    float maxParticleLifetime() const;

    // --- For the renderer -----------------------------------------------------------------------
    /// Ages and moves the particles by `dt` scaled seconds and emits what the clock owes.
    void simulate(float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    static constexpr size_t kMaxParticles = 800;

private:
    /// The preset's data, or an empty preset when there is none.
    const ParticlePreset& look() const;
    double now() const;
    void emit(int count, const Vec3& from, const Vec3& to, const Vec3& emitterVelocity, bool burst);
    float random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    double playStart_ = 0;      // scaled game seconds
    double emittedUpTo_ = 0;    // rate emission has been done up to this time
    int cyclesDone_ = 0;        // cycles whose burst has been given off
    float emitRemainder_ = 0;   // a fraction of a particle owed
    bool hasLastPosition_ = false;
    Vec3 lastPosition_{0, 0, 0};
    uint32_t rng_ = 0;          // the effect's own draws: never the game's random numbers
};

}  // namespace engine
