// Particles and trails as a player sees them: a playing effect adds pixels, a stopped one does not;
// a trail stays where it was drawn and fades.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestScene.h"
#include "engine/content/ContentLibrary.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TrailRenderer.h"

namespace rendertest {
namespace {

using namespace engine;

// The presets are the game's own files (content/assets/effects), read through its content library.
class EffectRender : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped() || !engine_) return;
        ContentResult opened = engine_->addSubsystem<ContentLibrary>(*engine_).open(TT_SOURCE_CONTENT_DIR);
        ASSERT_TRUE(opened.ok) << opened.message;
    }
    ParticleEffect& addEffect(const char* preset, const Vec3& position) {
        // Built before it is created, as a content file would: it does not play on awake.
        GameObject& o = engine_->buildObject("Effect");
        o.transform().setPosition(position);
        auto& e = o.addComponent<ParticleEffect>();
        e.preset = AssetRef<ParticlePreset>(preset);
        e.playOnAwake = false;
        engine_->finishBuild(o);
        return e;
    }
};

struct PresetCase {
    const char* preset;
    int minPixels;   // at least this many pixels change 0.1 s after play()
};

class EffectPresetRender : public EffectRender, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(EffectPresetRender, PlayingAddsPixelsThatAStoppedEffectDoesNot) {
    const PresetCase& c = GetParam();
    addCamera(Vec3(0, 4, -10), Vec3(0, 2, 0));
    addLighting();
    addRoad();
    ParticleEffect& effect = addEffect(c.preset, Vec3(0, 1.5f, 0));
    Frame still = renderFrames(3);
    EXPECT_EQ(renderFrames(10).differences(still), 0) << "a stopped effect draws nothing";

    effect.play();
    Frame playing = renderFrames(6);
    renderer_->saveScreenshot(std::string(TT_TEST_BINARY_DIR "/render_effect_") + c.preset + ".png");
    EXPECT_GT(renderer_->lastFrameStats().particles, 0);
    EXPECT_GT(playing.differences(still), c.minPixels);

    // Stopped: no new particles; once the last has died the frame is as before.
    effect.stop();
    int frames = static_cast<int>(effect.maxParticleLifetime() * 10) + 1;
    EXPECT_EQ(renderFrames(frames, 0.1f).differences(still), 0);
    EXPECT_EQ(renderer_->lastFrameStats().particles, 0);
}

INSTANTIATE_TEST_SUITE_P(Presets, EffectPresetRender,
                         ::testing::Values(PresetCase{"Sparks", 30}, PresetCase{"Dust", 300},
                                           PresetCase{"Explosion", 5000}, PresetCase{"MoneyBurst", 1000},
                                           PresetCase{"Confetti", 1000}, PresetCase{"EmojiHappy", 1000}),
                         [](const auto& info) { return std::string(info.param.preset); });

TEST_F(EffectRender, EmojiFacesAreYellowDiscs) {
    addCamera(Vec3(0, 2, -6), Vec3(0, 2, 0));
    addLighting();
    ParticleEffect& e = addEffect("EmojiLove", Vec3(0, 1.5f, 0));
    e.play();
    Frame f = renderFrames(20);
    EXPECT_GT(f.count(0, 0, f.width, f.height, isVanYellow), 1500);
    EXPECT_GT(f.count(0, 0, f.width, f.height, isRed), 20) << "heart eyes";
}

TEST_F(EffectRender, ParticlesThrownToInfinityAreNeitherDrawnNorSorted) {
    // The effect's own factors are the content's to set: speeds beyond a float send particles to
    // infinity (and to NaN), which the frame leaves out instead of handing them to the depth sort.
    addCamera();
    ParticleEffect& wild = addEffect("Explosion", Vec3(0, 1, 5));
    wild.looping = true;
    wild.speedScale = 3e38f;
    wild.play();
    Frame f = renderFrames(10);
    size_t finite = 0;
    for (const Particle& p : wild.particles())
        finite += std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z);
    ASSERT_LT(finite, wild.particles().size()) << "some particles did fly off to infinity";
    EXPECT_LE(renderer_->lastFrameStats().particles, static_cast<int>(finite));
    EXPECT_GT(f.width, 0);
}

TEST_F(EffectRender, EffectsNeverDrawOnTheGamesRandomNumbers) {
    addCamera();
    ParticleEffect& e = addEffect("Confetti", Vec3(0, 1, 5));
    e.looping = true;
    e.play();
    renderFrames(30);
    Random fresh(0);
    EXPECT_EQ(engine_->random().value(), fresh.value());
}

TEST_F(EffectRender, ASkidTrailStaysWhereItWasDrawnAndFades) {
    addCamera(Vec3(0, 10, -4), Vec3(0, 0, 5));
    addLighting();
    addRoad();
    GameObject& wheel = engine_->createObject("Wheel");
    wheel.transform().setPosition(Vec3(-3, 0, 5));
    TrailRenderer& trail = wheel.addComponent<TrailRenderer>();
    trail.width = 0.4f;
    trail.lifetime = 1;
    trail.setEmitting(false);
    Frame road = renderFrames(2);

    trail.setEmitting(true);
    for (int i = 0; i <= 30; ++i) {
        wheel.transform().setPosition(Vec3(-3 + 0.1f * i, 0, 5));
        engine_->runFrame(1.0f / 60);
    }
    trail.setEmitting(false);
    wheel.transform().setPosition(Vec3(3, 0, 12));   // the wheel drives on; the mark stays
    Frame marked = renderFrames(1);
    renderer_->saveScreenshot(TT_TEST_BINARY_DIR "/render_skid_trail.png");
    for (float x : {-2.5f, -1.5f, -0.5f}) {
        Vec2 p = pixelOf(Vec3(x, 0, 5));
        EXPECT_LT(marked.meanBrightness(p, 2), road.meanBrightness(p, 2) - 0.05f) << "at x " << x;
    }
    Vec2 ahead = pixelOf(Vec3(-1.5f, 0, 7));
    EXPECT_NEAR(marked.meanBrightness(ahead, 3), road.meanBrightness(ahead, 3), 0.002f);

    // After its lifetime the road is clean again.
    EXPECT_EQ(renderFrames(11, 0.1f).differences(road), 0);
}

}  // namespace
}  // namespace rendertest
