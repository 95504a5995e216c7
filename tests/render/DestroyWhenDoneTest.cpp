// A one-shot effect's object removes itself once its effects are over (the money blast at the shop's
// door): not while a particle can still be in the air, never for a looping effect.
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/render/DestroyWhenDone.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticlePreset.h"

namespace {

using namespace engine;

class WhenDone : public ::testing::Test {
protected:
    void SetUp() override {
        ContentResult opened = engine.addSubsystem<ContentLibrary>(engine).open(TT_SOURCE_CONTENT_DIR);
        ASSERT_TRUE(opened.ok) << opened.message;
    }
    /// An object with a DestroyWhenDone and, under it, an effect of `preset` playing from now.
    GameObject& blast(const char* preset, bool looping) {
        GameObject& o = engine.buildObject("Blast");
        o.addComponent<DestroyWhenDone>();
        GameObject& child = engine.buildObject("Effect", &o.transform());
        auto& e = child.addComponent<ParticleEffect>();
        e.preset = AssetRef<ParticlePreset>(preset);
        e.looping = looping;
        engine.finishBuild(o);
        effect = &e;
        return o;
    }
    void run(double seconds) { engine.runFrames(static_cast<int>(seconds * 60 + 0.5), 1.0f / 60); }

    Engine engine;
    ParticleEffect* effect = nullptr;
};

TEST_F(WhenDone, AOneShotGoesOnceItsLastParticleCanHaveDied) {
    Ref<GameObject> o = &blast("MoneyBurst", false);
    const double span = effect->effectiveDuration() + effect->maxParticleLifetime();
    run(span - 0.1);
    EXPECT_TRUE(o);
    run(0.2);
    EXPECT_FALSE(o);
}

TEST_F(WhenDone, ALoopingEffectStays) {
    Ref<GameObject> o = &blast("MoneyBurst", true);
    run(10);
    EXPECT_TRUE(o);
    effect->stop();
    run(0.1);
    EXPECT_FALSE(o);
}

}  // namespace
