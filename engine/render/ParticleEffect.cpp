/*
 * Simulates one effect's particles in world space and works out from game time when new ones are
 * due. play() records a start time and resets the emission counters; simulate() then ages the live
 * particles and passes the bursts and steady emission owed up to now to emit(), which rolls each
 * particle's values from a preset layer. The playing state comes from the clock, so isPlaying()
 * does not depend on simulate() being called. A negative duration, rate or burst count falls back
 * to the preset.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/detail/RenderRegistry.h"

namespace engine {

namespace {
// Steps one counter shared by all effects; setting the low bit keeps the seed from being zero, a
// state xorshift can never leave.
uint32_t nextSeed() {
    static uint32_t counter = 0x9e3779b9u;
    counter = counter * 1664525u + 1013904223u;
    return counter | 1u;
}

// A direction inside a cone of `spreadDegrees` half-angle around `axis` (unit), uniform over the cap.
Vec3 directionInCone(const Vec3& axis, float spreadDegrees, float u, float v) {
    float cosMax = std::cos(glm::radians(std::clamp(spreadDegrees, 0.0f, 180.0f)));
    // Picking the cosine evenly between 1 and cosMax gives equal areas equal chances: a spread of
    // 0 returns the axis, 90 covers a hemisphere and 180 the whole sphere.
    float cosT = 1.0f - u * (1.0f - cosMax);
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = v * 6.2831853f;
    // The helper switches axis near vertical because the cross product of nearly parallel vectors
    // approaches zero and cannot be normalized reliably.
    Vec3 helper = std::fabs(axis.y) < 0.95f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    Vec3 t = glm::normalize(glm::cross(helper, axis));
    Vec3 b = glm::cross(axis, t);
    return axis * cosT + (t * std::cos(phi) + b * std::sin(phi)) * sinT;
}

Color mul(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void ParticleEffect::describe(Fields<ParticleEffect>& f) {
    f.field("preset", &ParticleEffect::preset);
    f.field("looping", &ParticleEffect::looping);
    f.field("duration", &ParticleEffect::duration);
    f.field("emissionRate", &ParticleEffect::emissionRate);
    f.field("burstCount", &ParticleEffect::burstCount);
    f.field("lifetimeScale", &ParticleEffect::lifetimeScale);
    f.field("sizeScale", &ParticleEffect::sizeScale);
    f.field("speedScale", &ParticleEffect::speedScale);
    f.field("tint", &ParticleEffect::tint);
    f.field("playOnAwake", &ParticleEffect::playOnAwake);
    f.command("play", &ParticleEffect::play);
    f.command("stop", &ParticleEffect::stop);
}

void ParticleEffect::onLive() {
    RenderRegistry::add(engine(), this);
    if (playOnAwake) play();
}

void ParticleEffect::onUnlive() {
    RenderRegistry::remove(engine(), this);
    clear();
}

const ParticlePreset& ParticleEffect::look() const {
    static const ParticlePreset none;
    const ParticlePreset* p = assetOf(preset);
    return p ? *p : none;
}

double ParticleEffect::now() const { return gameObject().engine().time().time(); }

float ParticleEffect::effectiveDuration() const {
    float d = duration >= 0 ? duration : look().duration;
    // A looping cycle of no length would start bursts without end.
    return looping ? std::max(d, 0.05f) : d;
}
float ParticleEffect::effectiveEmissionRate() const {
    return emissionRate >= 0 ? emissionRate : look().emissionRate;
}
int ParticleEffect::effectiveBurstCount() const {
    return burstCount >= 0 ? burstCount : look().burstCount;
}
float ParticleEffect::maxParticleLifetime() const {
    return look().maxLifetime() * std::max(lifetimeScale, 0.0f);
}

void ParticleEffect::play() {
    // An effect on an object that is switched off does not play (it plays on awake when switched on).
    if (!isLive()) return;
    playing_ = true;
    playStart_ = now();
    emittedUpTo_ = playStart_;
    cyclesDone_ = 0;
    emitRemainder_ = 0;
    // Forgets the previous position, so a jump made before this play is neither spread along nor
    // inherited as velocity.
    hasLastPosition_ = false;
}

void ParticleEffect::stop() { playing_ = false; }

void ParticleEffect::clear() {
    playing_ = false;
    particles_.clear();
}

bool ParticleEffect::isEmitting() const {
    if (!playing_) return false;
    return looping || now() - playStart_ < effectiveDuration();
}

// playing_ stays true after a one-shot has run out, so the clock decides: a duration of 2 and a
// longest lifetime of 1.5 count as playing until 3.5 seconds after play().
bool ParticleEffect::isPlaying() const {
    if (!playing_) return false;
    return looping || now() - playStart_ < effectiveDuration() + maxParticleLifetime();
}

float ParticleEffect::random01() {
    // xorshift32: cheap, and apart from the game's seeded generator.
    if (rng_ == 0) rng_ = nextSeed();
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Uses the top 24 bits over 2^24 - 1, so the result can be exactly 1; callers that index or
    // pick with it must allow for that.
    return static_cast<float>(rng_ >> 8) / 16777215.0f;
}

void ParticleEffect::simulate(float dt) {
    // Age and move what is out.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and i stays put so that one is aged in this step
            // too; the order of particles is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= p.gravity * dt;
        // Dividing keeps the factor positive for long steps: drag 30 and dt 0.1 give 0.25, where 1
        // - drag * dt would give -2 and reverse the motion.
        p.velocity *= 1.0f / (1.0f + p.drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }

    Vec3 position = transform().position();
    Vec3 from = hasLastPosition_ ? lastPosition_ : position;
    Vec3 emitterVelocity = hasLastPosition_ && dt > 0 ? (position - lastPosition_) / dt : Vec3(0);
    lastPosition_ = position;
    hasLastPosition_ = true;
    if (!playing_) return;

    double t = now();
    float cycle = effectiveDuration();
    int burst = effectiveBurstCount();
    // Bursts: one at the start of each cycle the clock has reached.
    int cyclesDue = 1;
    // A looping effect 5 seconds in with a 2 second cycle is due 1 + floor(2.5) = 3 bursts, so a
    // long frame catches up on those it skipped.
    if (looping) cyclesDue = 1 + static_cast<int>(std::floor((t - playStart_) / cycle));
    while (cyclesDone_ < cyclesDue) {
        ++cyclesDone_;
        emit(burst, position, position, emitterVelocity, true);
    }
    // Steady emission over the stretch of time not yet covered, spread along the emitter's path.
    double end = looping ? t : std::min(t, playStart_ + cycle);
    if (end > emittedUpTo_) {
        // Never more owed than the effect can hold: a huge rate fills it, and no more.
        emitRemainder_ = static_cast<float>(std::min<double>(
            emitRemainder_ + (end - emittedUpTo_) * effectiveEmissionRate(), static_cast<double>(kMaxParticles)));
        // Whole particles go out and the fraction carries over: at 20 per second and steps of
        // 0.016 s, 0.32 is added each time, so the fourth step emits one and keeps 0.28.
        int n = static_cast<int>(emitRemainder_);
        emitRemainder_ -= static_cast<float>(n);
        emit(n, from, position, emitterVelocity, false);
        emittedUpTo_ = end;
    }
}

void ParticleEffect::emit(int count, const Vec3& from, const Vec3& to, const Vec3& emitterVelocity, bool burst) {
    const ParticlePreset& info = look();
    if (count <= 0 || info.layers.empty()) return;
    count = std::min(count, static_cast<int>(kMaxParticles));  // no more than the effect can hold
    float totalShare = 0;
    for (const ParticleLayer& l : info.layers) totalShare += l.share;
    Quat rotation = transform().rotation();
    Vec3 scale = transform().lossyScale();
    float sizeFactor = std::max(sizeScale, 0.0f) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // A burst gives each layer its share of the count (an explosion always has its flash); steady
    // emission draws each particle's layer by the shares.
    std::vector<int> allotted;
    if (burst) {
        allotted.resize(info.layers.size());
        int given = 0;
        for (size_t l = 0; l < info.layers.size(); ++l) {
            // Rounding and the minimum of one can change the total: 10 particles over shares 1 and
            // 3 become 3 and 8, so count is reset to 11 below.
            allotted[l] = std::max(1, static_cast<int>(std::lround(count * info.layers[l].share / totalShare)));
            given += allotted[l];
        }
        count = given;
    }
    size_t burstLayer = 0;
    for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
        // The last layer is the fallback for when rounding, or a draw of exactly 1, leaves pick
        // past every share.
        const ParticleLayer* layer = &info.layers.back();
        if (burst) {
            while (burstLayer + 1 < allotted.size() && allotted[burstLayer] == 0) ++burstLayer;
            --allotted[burstLayer];
            layer = &info.layers[burstLayer];
        } else {
            float pick = random01() * totalShare;
            for (const ParticleLayer& l : info.layers) {
                if (pick < l.share) {
                    layer = &l;
                    break;
                }
                pick -= l.share;
            }
        }
        Particle p;
        // Each particle gets its own slot of the path with a random offset inside it: with 4
        // particles, the second lands between 0.25 and 0.5.
        float along = count > 1 ? (i + random01()) / static_cast<float>(count) : random01();
        Vec3 local((random01() * 2 - 1) * layer->spawnExtent.x, (random01() * 2 - 1) * layer->spawnExtent.y,
                   (random01() * 2 - 1) * layer->spawnExtent.z);
        p.position = glm::mix(from, to, along) + rotation * (local * scale);
        Vec3 axis = glm::length(layer->direction) > 0 ? glm::normalize(rotation * layer->direction) : Vec3(0, 1, 0);
        Vec3 dir = directionInCone(axis, layer->spread, random01(), random01());
        float speed = glm::mix(layer->speed.x, layer->speed.y, random01()) * speedScale;
        p.velocity = dir * speed + emitterVelocity * layer->inherit;
        p.lifetime = std::max(0.01f, glm::mix(layer->lifetime.x, layer->lifetime.y, random01()) * lifetimeScale);
        p.startSize = glm::mix(layer->size.x, layer->size.y, random01()) * sizeFactor;
        p.endSize = p.startSize * layer->endSize;
        p.rotation = random01() * 6.2831853f;
        p.spin = glm::radians(layer->spin) * (random01() * 2 - 1);
        // The index is capped because random01() can return 1, which would point one past the
        // palette's end.
        Color base = layer->palette.empty()
                         ? Color{1, 1, 1, 1}
                         : layer->palette[std::min(layer->palette.size() - 1,
                                                   static_cast<size_t>(random01() * layer->palette.size()))];
        p.startColor = mul(base, tint);
        p.endColor = mul(p.startColor, layer->endTint);
        p.gravity = layer->gravity;
        p.drag = layer->drag;
        p.popIn = layer->popIn;
        p.fadeIn = layer->fadeIn;
        p.sprite = layer->sprite;
        p.additive = layer->additive;
        p.stretch = layer->stretch;
        particles_.push_back(p);
    }
}

}  // namespace engine
