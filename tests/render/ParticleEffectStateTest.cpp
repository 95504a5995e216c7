// The playing flag of particle effects, headless: the game reads it (sparks start only when both
// are stopped, dust restarts per curb contact), so it must not depend on whether anything is drawn.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticlePresets.h"

namespace {

using namespace engine;

class ParticleState : public ::testing::Test {
protected:
    ParticleEffect& makeEffect(ParticlePreset preset, bool playOnAwake = false, bool active = true) {
        GameObject& o = engine.buildObject("Effect");
        auto& e = o.addComponent<ParticleEffect>();
        e.preset = preset;
        e.playOnAwake = playOnAwake;
        o.setActive(active);
        engine.finishBuild(o);
        return e;
    }
    /// Runs frames of 1/60 s until `seconds` of real time have passed.
    void run(double seconds) { engine.runFrames(static_cast<int>(seconds * 60 + 0.5), 1.0f / 60); }

    Engine engine;
};

TEST_F(ParticleState, AOneShotPlaysForItsDurationPlusTheLongestParticleLife) {
    ParticleEffect& e = makeEffect(ParticlePreset::explosion);
    const float span = e.effectiveDuration() + e.maxParticleLifetime();
    ASSERT_NEAR(span, presetInfo(ParticlePreset::explosion).duration + presetInfo(ParticlePreset::explosion).maxLifetime(), 1e-6);
    e.play();
    EXPECT_TRUE(e.isPlaying());
    EXPECT_TRUE(e.isEmitting());
    run(e.effectiveDuration() + 0.05);
    EXPECT_FALSE(e.isEmitting());
    EXPECT_TRUE(e.isPlaying()) << "its last particles are still in the air";
    run(span - e.effectiveDuration() - 0.1);
    EXPECT_TRUE(e.isPlaying());
    run(0.1);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_TRUE(e.particles().empty()) << "headless: nothing is simulated";
}

TEST_F(ParticleState, ItsClockIsScaledGameTime) {
    ParticleEffect& e = makeEffect(ParticlePreset::emoji);
    const float span = e.effectiveDuration() + e.maxParticleLifetime();
    engine.time().setTimeScale(0.5f);
    e.play();
    run(span + 0.2);   // half of it in game time
    EXPECT_TRUE(e.isPlaying());
    run(span);
    EXPECT_FALSE(e.isPlaying());

    e.play();
    engine.time().setTimeScale(0);   // a frozen world keeps its effects playing
    run(span * 3);
    EXPECT_TRUE(e.isPlaying());
}

TEST_F(ParticleState, FieldsShapeThePlayingSpan) {
    struct Case {
        float duration, lifetimeScale;
    };
    for (Case c : {Case{1.0f, 1.0f}, Case{0.0f, 1.0f}, Case{2.0f, 0.5f}}) {
        ParticleEffect& e = makeEffect(ParticlePreset::dust);
        e.duration = c.duration;
        e.lifetimeScale = c.lifetimeScale;
        const float span = c.duration + presetInfo(ParticlePreset::dust).maxLifetime() * c.lifetimeScale;
        EXPECT_FLOAT_EQ(e.effectiveDuration(), c.duration);
        e.play();
        run(span - 0.05);
        EXPECT_TRUE(e.isPlaying()) << "duration " << c.duration << " lifetime x" << c.lifetimeScale;
        run(0.1);
        EXPECT_FALSE(e.isPlaying()) << "duration " << c.duration << " lifetime x" << c.lifetimeScale;
    }
}

TEST_F(ParticleState, ALoopingEffectPlaysUntilStopped) {
    ParticleEffect& e = makeEffect(ParticlePreset::sparks);
    e.looping = true;
    e.play();
    run(30);
    EXPECT_TRUE(e.isPlaying());
    EXPECT_TRUE(e.isEmitting());
    e.stop();
    EXPECT_FALSE(e.isPlaying());
    EXPECT_FALSE(e.isEmitting());
    e.play();
    EXPECT_TRUE(e.isPlaying());
}

TEST_F(ParticleState, PlayingAgainRestartsTheSpan) {
    ParticleEffect& e = makeEffect(ParticlePreset::emoji);
    const float span = e.effectiveDuration() + e.maxParticleLifetime();
    e.play();
    run(span - 0.2);
    e.play();   // moved and told to play again
    run(0.4);
    EXPECT_TRUE(e.isPlaying());
    run(span);
    EXPECT_FALSE(e.isPlaying());
}

TEST_F(ParticleState, SwitchingTheObjectOnPlaysOnAwakeAndOffStops) {
    ParticleEffect& e = makeEffect(ParticlePreset::explosion, /*playOnAwake=*/true, /*active=*/false);
    e.play();
    EXPECT_FALSE(e.isPlaying()) << "an effect on an object that is off does not play";
    e.gameObject().setActive(true);   // the wreck's explosion is switched on
    EXPECT_TRUE(e.isPlaying());
    e.gameObject().setActive(false);
    EXPECT_FALSE(e.isPlaying());
    e.gameObject().setActive(true);
    EXPECT_TRUE(e.isPlaying());

    ParticleEffect& quiet = makeEffect(ParticlePreset::dust, /*playOnAwake=*/false);
    EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(ParticleState, PresetsOwnTheirNumbersUnlessAFieldSetsThem) {
    ParticleEffect& e = makeEffect(ParticlePreset::confetti);
    const ParticlePresetInfo& info = presetInfo(ParticlePreset::confetti);
    EXPECT_FLOAT_EQ(e.effectiveDuration(), info.duration);
    EXPECT_FLOAT_EQ(e.effectiveEmissionRate(), info.emissionRate);
    EXPECT_EQ(e.effectiveBurstCount(), info.burstCount);
    e.duration = 4;
    e.emissionRate = 0;
    e.burstCount = 3;
    EXPECT_FLOAT_EQ(e.effectiveDuration(), 4);
    EXPECT_FLOAT_EQ(e.effectiveEmissionRate(), 0);
    EXPECT_EQ(e.effectiveBurstCount(), 3);
    // A looping effect of no length would burst without end: its cycle has a floor.
    e.duration = 0;
    e.looping = true;
    EXPECT_GT(e.effectiveDuration(), 0);
}

}  // namespace
