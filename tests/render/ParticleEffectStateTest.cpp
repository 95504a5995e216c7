// The playing flag of particle effects, headless: the game reads it (sparks start only when both
// are stopped, dust restarts per curb contact), so it must not depend on whether anything is drawn.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticlePreset.h"

namespace {

using namespace engine;

// The presets are the game's own files (content/assets/effects), read through its content library.
class ParticleState : public ::testing::Test {
protected:
    void SetUp() override {
        ContentResult opened = engine.addSubsystem<ContentLibrary>(engine).open(TT_SOURCE_CONTENT_DIR);
        ASSERT_TRUE(opened.ok) << opened.message;
    }
    ParticleEffect& makeEffect(const char* preset, bool playOnAwake = false, bool active = true) {
        GameObject& o = engine.buildObject("Effect");
        auto& e = o.addComponent<ParticleEffect>();
        e.preset = AssetRef<ParticlePreset>(preset);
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
    ParticleEffect& e = makeEffect("Explosion");
    const float span = e.effectiveDuration() + e.maxParticleLifetime();
    ASSERT_NEAR(span, (*engine::assetOf(e.preset)).duration + (*engine::assetOf(e.preset)).maxLifetime(), 1e-6);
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
    ParticleEffect& e = makeEffect("EmojiHappy");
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
        ParticleEffect& e = makeEffect("Dust");
        e.duration = c.duration;
        e.lifetimeScale = c.lifetimeScale;
        const float span = c.duration + (*engine::assetOf(e.preset)).maxLifetime() * c.lifetimeScale;
        EXPECT_FLOAT_EQ(e.effectiveDuration(), c.duration);
        e.play();
        run(span - 0.05);
        EXPECT_TRUE(e.isPlaying()) << "duration " << c.duration << " lifetime x" << c.lifetimeScale;
        run(0.1);
        EXPECT_FALSE(e.isPlaying()) << "duration " << c.duration << " lifetime x" << c.lifetimeScale;
    }
}

TEST_F(ParticleState, ALoopingEffectPlaysUntilStopped) {
    ParticleEffect& e = makeEffect("Sparks");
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
    ParticleEffect& e = makeEffect("EmojiHappy");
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
    ParticleEffect& e = makeEffect("Explosion", /*playOnAwake=*/true, /*active=*/false);
    e.play();
    EXPECT_FALSE(e.isPlaying()) << "an effect on an object that is off does not play";
    e.gameObject().setActive(true);   // the wreck's explosion is switched on
    EXPECT_TRUE(e.isPlaying());
    e.gameObject().setActive(false);
    EXPECT_FALSE(e.isPlaying());
    e.gameObject().setActive(true);
    EXPECT_TRUE(e.isPlaying());

    ParticleEffect& quiet = makeEffect("Dust", /*playOnAwake=*/false);
    EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(ParticleState, PresetsOwnTheirNumbersUnlessAFieldSetsThem) {
    ParticleEffect& e = makeEffect("Confetti");
    const ParticlePreset& info = *engine::assetOf(e.preset);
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

TEST_F(ParticleState, WithoutAPresetAnEffectPlaysItsFieldsAndGivesOffNothing) {
    for (const char* preset : {"", "NoSuchEffect"}) {
        SCOPED_TRACE(preset);
        ParticleEffect& e = makeEffect(preset);
        e.duration = 0.5f;
        e.play();
        EXPECT_TRUE(e.isPlaying());
        e.simulate(0.1f);
        EXPECT_TRUE(e.particles().empty());
        run(0.6);
        EXPECT_FALSE(e.isPlaying());
    }
}

TEST_F(ParticleState, HugeCountsAndRatesFillTheEffectAndNoMore) {
    // Fields a hostile file may set: the effect holds at most kMaxParticles, however many are owed.
    struct Case {
        int burstCount;
        float emissionRate;
    };
    for (Case c : {Case{2147483647, 0}, Case{0, 1e30f}, Case{2147483647, 3e38f}}) {
        ParticleEffect& e = makeEffect("Explosion");
        e.looping = true;
        e.burstCount = c.burstCount;
        e.emissionRate = c.emissionRate;
        e.play();
        for (int i = 0; i < 30; ++i) {   // the renderer's part of each frame, done by hand headless
            engine.runFrame(1.0f / 60);
            e.simulate(1.0f / 60);
        }
        EXPECT_GT(e.particles().size(), 0u);
        EXPECT_LE(e.particles().size(), ParticleEffect::kMaxParticles);
    }
}

TEST_F(ParticleState, TheShippedPresetsAreWhatTheEffectsLookedLike) {
    // The numbers that shape each effect's life, as the game was tuned with them.
    struct Case {
        const char* preset;
        float duration, emissionRate;
        int burstCount;
        size_t layers;
        float longestLife;
    };
    const Case cases[] = {
        {"Sparks", 1, 100, 0, 1, 0.42f},      {"Dust", 1, 28, 0, 1, 1.1f},
        {"Explosion", 0.3f, 0, 80, 4, 2.1f},  {"MoneyBurst", 0.2f, 0, 24, 2, 1.5f},
        {"Confetti", 2, 45, 110, 2, 3.4f},    {"EmojiLove", 0.2f, 0, 5, 1, 1.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        ParticleEffect& e = makeEffect(c.preset);
        ASSERT_NE(engine::assetOf(e.preset), nullptr);
        EXPECT_FLOAT_EQ(e.effectiveDuration(), c.duration);
        EXPECT_FLOAT_EQ(e.effectiveEmissionRate(), c.emissionRate);
        EXPECT_EQ(e.effectiveBurstCount(), c.burstCount);
        EXPECT_EQ(e.preset->layers.size(), c.layers);
        EXPECT_FLOAT_EQ(e.maxParticleLifetime(), c.longestLife);
    }
    // Each emoji face is its own file, drawn with its own sprite.
    for (auto [preset, sprite] : {std::pair{"EmojiHappy", ParticleSprite::faceHappy}, {"EmojiLove", ParticleSprite::faceLove},
                                  {"EmojiLaugh", ParticleSprite::faceLaugh}, {"EmojiYum", ParticleSprite::faceYum},
                                  {"EmojiWow", ParticleSprite::faceWow}, {"EmojiCool", ParticleSprite::faceCool}}) {
        ParticleEffect& e = makeEffect(preset);
        ASSERT_NE(engine::assetOf(e.preset), nullptr) << preset;
        EXPECT_EQ(e.preset->layers.at(0).sprite, sprite) << preset;
    }
}

}  // namespace
