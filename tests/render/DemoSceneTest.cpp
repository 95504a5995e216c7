// The demo scene from the real content folder, drawn with the HUD, as `towertaxi --scene Demo`
// shows it: the road, the van, the HUD's text, the people and the effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "RenderTestScene.h"
#include "engine/anim/AnimRegistry.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace rendertest {
namespace {

using namespace engine;

class DemoScene : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        Registry& r = Registry::global();
        registerRenderTypes(r);
        registerUiTypes(r);
        registerAnimTypes(r);
        AnimationSystem::install(*engine_);
        auto& content = engine_->addSubsystem<ContentLibrary>(*engine_);
        ContentResult opened = content.open(TT_SOURCE_CONTENT_DIR);
        ASSERT_TRUE(opened.ok) << opened.message;
        ContentResult checked = content.checkScene("Demo");
        ASSERT_TRUE(checked.ok) << checked.message;
        ASSERT_NE(UiSystem::install(*engine_, *renderer_), nullptr);
        engine_->loadSceneNow("Demo");
    }
    GameObject& object(const char* path) {
        std::string p(path);
        auto slash = p.find('/');
        GameObject* root = engine_->find(p.substr(0, slash));
        EXPECT_NE(root, nullptr) << path;
        if (slash == std::string::npos) return *root;
        Transform* t = root->transform().find(p.substr(slash + 1));
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
};

TEST_F(DemoScene, ShowsTheRoadTheVanTheHudAndTheEffects) {
    // 2.1 s in: the wreck's explosion (every 2 s) has just gone off again.
    Frame f = renderFrames(126);
    renderer_->saveScreenshot(TT_TEST_BINARY_DIR "/render_demo.png");

    // The road between the lane marks, beyond the van's circle.
    EXPECT_GT(f.count(int(pixelOf(Vec3(2.3f, 0, 16)).x) - 12, int(pixelOf(Vec3(2.3f, 0, 16)).y) - 12,
                      int(pixelOf(Vec3(2.3f, 0, 16)).x) + 12, int(pixelOf(Vec3(2.3f, 0, 16)).y) + 12, isRoadGrey),
              400);
    // The van, wherever its doughnut has taken it.
    Vec3 van = object("Doughnut/Van").transform().position() + Vec3(0, 1.3f, 0);
    Vec2 vp = pixelOf(van);
    EXPECT_GT(f.count(int(vp.x) - 30, int(vp.y) - 30, int(vp.x) + 30, int(vp.y) + 30, isVanYellow), 1200);

    // The HUD's title: white letters inside its rectangle, over the sky.
    Text* title = object("Hud/Title").getComponent<Text>();
    ASSERT_NE(title, nullptr);
    UiRect r = title->screenRect(UiScreen::forWindow(renderer_->window().size()));
    auto white = [](const Color& c) { return c.r > 0.92f && c.g > 0.92f && c.b > 0.92f; };
    int letters = f.count(int(r.min.x), int(r.min.y), int(r.max.x), int(r.max.y), white);
    EXPECT_GT(letters, 1500) << "title rectangle " << r.min.x << "," << r.min.y << " - " << r.max.x << "," << r.max.y;

    // The explosion at the wreck: fire far brighter and yellower than the road it stands on.
    Vec2 wreck = pixelOf(object("Wreck").transform().position() + Vec3(0, 1, 0));
    auto fire = [](const Color& c) { return c.r > 0.9f && c.g > 0.6f && c.b < 0.6f; };
    EXPECT_GT(f.count(int(wreck.x) - 40, int(wreck.y) - 40, int(wreck.x) + 40, int(wreck.y) + 40, fire), 300);

    const FrameStats& s = renderer_->lastFrameStats();
    EXPECT_GT(s.particles, 100);
    EXPECT_GT(s.trailTriangles, 50) << "the doughnut's skid marks";
    EXPECT_LE(s.drawCalls, 150);

    // With the world held still, hiding the title takes its letters away and changes nothing else.
    engine_->time().setTimeScale(0);
    Frame shown = renderFrames(1);
    object("Hud/Title").setActive(false);
    Frame hidden = renderFrames(1);
    EXPECT_GT(shown.count(int(r.min.x), int(r.min.y), int(r.max.x), int(r.max.y), white),
              hidden.count(int(r.min.x), int(r.min.y), int(r.max.x), int(r.max.y), white) + 1500);
    for (Frame* frame : {&shown, &hidden})
        for (int y = std::max(0, int(r.min.y) - 4); y < std::min(frame->height, int(r.max.y) + 4); ++y)
            for (int x = std::max(0, int(r.min.x) - 4); x < std::min(frame->width, int(r.max.x) + 4); ++x)
                std::fill_n(&frame->rgba[(static_cast<size_t>(y) * frame->width + x) * 4], 4, 0);
    EXPECT_EQ(shown.differences(hidden, 0), 0) << "the title draws only inside its rectangle";

    // The people move: the dancer dances and the runner runs.
    EXPECT_EQ(object("Dancer").getComponent<Animator>()->currentState(), "Dance");
    EXPECT_EQ(object("Runner").getComponent<Animator>()->currentState(), "Run");
}

TEST_F(DemoScene, TheButtonSetsOffTheConfetti) {
    renderFrames(2);
    ParticleEffect* cheer = object("Cheer").getComponent<ParticleEffect>();
    ASSERT_NE(cheer, nullptr);
    EXPECT_FALSE(cheer->isPlaying());
    ASSERT_TRUE(object("Hud/Celebrate").getComponent<Button>()->press());
    EXPECT_TRUE(cheer->isPlaying());
    renderFrames(12);
    EXPECT_FALSE(cheer->particles().empty());
}

}  // namespace
}  // namespace rendertest
