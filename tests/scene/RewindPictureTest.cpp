// What a player sees of a rewind and a wreck in the first level, drawn by the real renderer: the van
// played back along the road, then the wreck's explosion with the van's parts thrown about it.
// The pictures are kept next to the test program (rewind_playback.png, rewind_wreck.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/GameManager.h"
#include "engine/render/Material.h"
#include "rewind/TimeManager.h"
#include "support/GlContext.h"
#include "tests/scene/HeadlessGame.h"
#include "vehicle/CargoManager.h"
#include "vehicle/PlayerController.h"

namespace {

using engine::Vec2;
using engine::Vec3;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    /// Pixels within `half` of `centre` whose colour passes `test`.
    template <class F> int around(Vec2 centre, int half, F test) const {
        int n = 0;
        for (int y = std::max(0, int(centre.y) - half); y < std::min(height, int(centre.y) + half); ++y)
            for (int x = std::max(0, int(centre.x) - half); x < std::min(width, int(centre.x) + half); ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                n += test(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
            }
        return n;
    }
};

bool vanYellow(float r, float g, float b) { return r > 0.55f && g > 0.4f && g < r + 0.05f && b < 0.35f * r; }
bool fire(float r, float g, float b) { return r > 0.9f && g > 0.55f && b < 0.6f; }

class RewindPicture : public ::testing::Test {
protected:
    void SetUp() override {
        // Drawn off screen: a window of its own on a shared display could take the focus from
        // another test's window, and a window without focus pauses its game.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::setTerminalLogLevel(spdlog::level::warn);
        options_.headless = false;
        options_.seed = 3;
        options_.saveDir = save_.path();
        options_.contentDir = TT_SOURCE_CONTENT_DIR;
        options_.screenshot = std::filesystem::path(TT_TEST_BINARY_DIR) / "rewind_unused.png";
        std::string error;
        session_ = app::createSession(options_, error);
        ASSERT_NE(session_, nullptr) << error;
        TT_REQUIRE_GL_CONTEXT(session_->render, "the rewind pictures");
        ASSERT_TRUE(app::startFirstScene(*session_, options_, error)) << error;
    }
    engine::Engine& e() { return *session_->engine; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e().runFrame(1.0f / 60.0f);
    }
    Picture picture(const char* file) {
        Picture p;
        EXPECT_TRUE(session_->render->readLastFrame(p.rgba, p.width, p.height));
        EXPECT_TRUE(session_->render->saveScreenshot(std::filesystem::path(TT_TEST_BINARY_DIR) / file));
        return p;
    }
    Vec2 pixelOf(const Vec3& world) {
        engine::Camera* cam = engine::Camera::main(e());
        auto screen = cam ? cam->worldToScreen(world) : std::nullopt;
        if (!screen) return Vec2(-1000);
        const engine::Window& w = session_->render->window();
        return *screen * (w.drawableSize() / w.size());
    }

    scenetest::SaveFolder save_{"rewind-picture"};
    app::Options options_;
    std::unique_ptr<app::Session> session_;
};

TEST_F(RewindPicture, TheVanPlayedBackAlongTheRoadThenItsWreckWithItsPartsAndPassengersFlying) {
    auto& finger = e().input().setSource(std::make_unique<engine::ScriptedInput>());
    frames(2);
    ASSERT_EQ(e().activeSceneName(), "Level1");
    auto* content = e().subsystem<engine::ContentLibrary>();
    ASSERT_NE(content->instantiate("HouseBlue", engine::Pose{Vec3(0, 0, 70), engine::identityRotation()}), nullptr);
    finger.press(270);
    PlayerController* van = GameManager::Instance()->playerController.get();
    // Eight passengers on the roof, as if collected on the way.
    const engine::Color colours[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.3f, 0.8f, 0.3f, 1},
                                     {0.9f, 0.5f, 0.9f, 1}};
    for (int i = 0; i < 8; ++i) {
        engine::Material m;
        m.color = colours[i % 4];
        van->cargoMng->Collect(m);
    }
    TimeManager* time = GameManager::Instance()->timeManager.get();
    for (int i = 0; i < 60 * 20 && !van->crashed; ++i) frames(1);
    ASSERT_TRUE(van->crashed);
    frames(60 + 60);  // frozen, then a second of playback
    ASSERT_TRUE(time->rewindStarted);
    Picture playback = picture("rewind_playback.png");
    EXPECT_GT(playback.around(pixelOf(van->transform().position() + Vec3(0, 1.3f, 0)), 40, vanYellow), 800)
        << "the van on screen, on its way back";

    for (int i = 0; i < 60 * 10 && !van->crashCounts.wrecked; ++i) frames(1);
    ASSERT_TRUE(van->crashCounts.wrecked);
    frames(24);  // 0.4 s: the fire is up, the parts are off and the passengers thrown
    Picture wreck = picture("rewind_wreck.png");
    const Vec2 at = pixelOf(van->transform().position() + Vec3(0, 1.2f, 0));
    // The seat tower and the HUD's restart button hide much of it; what shows is still bright fire.
    EXPECT_GT(wreck.around(at, 80, fire), 60) << "the explosion over the van";
    int partsOnScreen = 0;
    for (auto& part : van->parts) {
        const Vec2 p = pixelOf(part->transform().position());
        partsOnScreen += p.x >= 0 && p.y >= 0 && p.x < wreck.width && p.y < wreck.height;
    }
    EXPECT_EQ(partsOnScreen, static_cast<int>(van->parts.size())) << "every thrown part in view";
    int balls = 0, ballsOnScreen = 0;
    for (engine::GameObject* o : e().rootObjects()) {
        if (o->name() != "PassengerBall" || o->isDestroying()) continue;
        ++balls;
        const Vec2 p = pixelOf(o->transform().position());
        ballsOnScreen += p.x >= 0 && p.y >= 0 && p.x < wreck.width && p.y < wreck.height;
    }
    EXPECT_EQ(balls, 8) << "a ball for every passenger";
    EXPECT_GE(ballsOnScreen, 6) << "flying about the wreck";
}

}  // namespace
