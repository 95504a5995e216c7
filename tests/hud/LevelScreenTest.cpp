// The real levels drawn on a real OpenGL frame (a hidden window, or SDL's offscreen driver), as a
// player would see them on a 540x960 phone and on a taller one: the cash and level labels readable at
// the top, the tutorial in level 1 only, the restart button after a wreck, the rewind's look and the
// victory. Each test also leaves its pictures in the test binary's folder (hud-screens/).
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "hud/UI_Manager.h"
#include "rewind/TimeManager.h"
#include "support/GlContext.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::UiRect;
using engine::Vec2;

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Color at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

bool isWhite(const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
bool isInk(const Color& c) { return c.r < 0.25f && c.g < 0.25f && c.b < 0.35f; }           // text outlines
bool isRestartRed(const Color& c) { return c.r > 0.75f && c.g < 0.45f && c.b < 0.45f; }
bool isFluxBlue(const Color& c) { return c.b > 0.75f && c.g > 0.6f && c.r < 0.45f; }
bool isBannerGold(const Color& c) { return c.r > 0.85f && c.g > 0.55f && c.g < 0.8f && c.b < 0.2f; }

struct Screen {
    const char* name;
    Vec2 size;
};

class LevelScreen : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        engine::setTerminalLogLevel(spdlog::level::warn);
        // One save folder per test and screen: ctest runs the cases of one screen side by side.
        const std::string tag = std::string(GetParam().name);
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        save = fs::path(TT_TEST_BINARY_DIR) / "hud-screen-saves" / (test.substr(0, test.find('/')) + "-" + tag);
        fs::remove_all(save);
        fs::create_directories(save);
        shots = fs::path(TT_TEST_BINARY_DIR) / "hud-screens";
        fs::create_directories(shots);
    }
    void TearDown() override {
        session.reset();
        std::error_code ec;
        fs::remove_all(save, ec);
    }

    /// Starts the game on `level` with a window of the test's size and runs a second of it.
    void play(int level) {
        app::Options options;
        options.headless = true;
        options.saveDir = save;
        options.contentDir = TT_SOURCE_CONTENT_DIR;
        std::string error;
        session = app::createSession(options, error);
        ASSERT_TRUE(session) << error;
        // Drawn off screen: a window of its own on a display shared with other tests could lose the
        // focus to theirs, and a window without focus pauses its game.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::RenderOptions ro;
        ro.width = static_cast<int>(GetParam().size.x);
        ro.height = static_cast<int>(GetParam().size.y);
        ro.offscreenOk = true;
        ro.hidden = true;
        ro.vsync = false;
        render = engine::RenderSystem::install(e(), ro);
        TT_REQUIRE_GL_CONTEXT(render, "the level HUD render test");
        ASSERT_NE(engine::UiSystem::install(e(), *render), nullptr);
        if (level > 1) {
            engine::settings().setInt("Level", level);
            engine::settings().setInt("Levels_Played", level);
        }
        ASSERT_TRUE(app::startFirstScene(*session, options, error)) << error;
        frames(36);  // the level loads, the clock fades in
        ASSERT_EQ(e().activeSceneName(), "Level" + std::to_string(level));
    }

    engine::Engine& e() { return *session->engine; }
    UI_Manager& hud() { return *GameManager::Instance()->uiManager.get(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e().runFrame(1.0f / 60.0f);
    }
    Frame draw(const std::string& shot = "") {
        e().runFrame(1.0f / 60.0f);
        Frame f;
        EXPECT_TRUE(render->readLastFrame(f.rgba, f.width, f.height));
        if (!shot.empty()) render->saveScreenshot(shots / (shot + "_" + GetParam().name + ".png"));
        return f;
    }
    /// Holds the world still (time scale 0): props, pulses and fades stop, so that two frames differ
    /// only where the test changed something.
    void freeze() { e().time().setTimeScale(0); }

    float density() const { return render->window().drawableSize().x / render->window().size().x; }
    UiRect rectOf(const engine::Widget& w) const {
        return w.screenRect(engine::UiCanvas::of(*session->engine)->screen());
    }
    /// Pixels of a rectangle (window pixels) that pass `test`.
    int count(const Frame& f, const UiRect& r, const std::function<bool(const Color&)>& test) const {
        const float d = density();
        int n = 0;
        int x0 = std::max(0, static_cast<int>(r.min.x * d)), x1 = std::min(f.width, static_cast<int>(r.max.x * d));
        int y0 = std::max(0, static_cast<int>(r.min.y * d)), y1 = std::min(f.height, static_cast<int>(r.max.y * d));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(f.at(x, y)) ? 1 : 0;
        return n;
    }
    float area(const UiRect& r) const { return r.size().x * r.size().y * density() * density(); }

    /// How a label reads: the share of its rectangle drawn in white letters and in their dark outline,
    /// against the same frame with the label emptied.
    struct Reading {
        float white = 0, ink = 0;
    };
    Reading reading(engine::Text& label) {
        UiRect r = rectOf(label);
        Frame with = draw();
        const std::string text = label.text();
        label.setText("");
        Frame without = draw();
        label.setText(text);
        Reading out;
        out.white = (count(with, r, isWhite) - count(without, r, isWhite)) / area(r);
        out.ink = (count(with, r, isInk) - count(without, r, isInk)) / area(r);
        return out;
    }

    fs::path save, shots;
    std::unique_ptr<app::Session> session;
    engine::RenderSystem* render = nullptr;
};

TEST_P(LevelScreen, TheCashAndLevelLabelsAreReadableAtTheTop) {
    play(1);
    draw("level1_start");
    freeze();
    UI_Manager& ui = hud();
    ui.currentBalance = 1234;  // four digits: as wide as a balance gets in a few levels
    draw();
    for (engine::Text* label : {ui.cashTxt.get(), ui.levelText.get()}) {
        SCOPED_TRACE(label->text());
        UiRect r = rectOf(*label);
        EXPECT_LT(r.max.y, 0.2f * render->window().size().y) << "in the top fifth of the screen";
        EXPECT_GE(r.min.x, 0);
        EXPECT_LE(r.max.x, render->window().size().x);
        Reading read = reading(*label);
        EXPECT_GT(read.white, 0.05f) << "white letters";
        EXPECT_GT(read.ink, 0.04f) << "their dark outline, which keeps them readable over the sky and road";
    }
    EXPECT_EQ(ui.cashTxt->text(), "1234");
    EXPECT_EQ(ui.levelText->text(), "Level 1");
}

TEST_P(LevelScreen, TheTutorialShowsInTheFirstLevelOnly) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        play(level);
        freeze();
        // Where the first level's hint is written: white letters there in level 1, road in level 2.
        UiRect hint{{0.1f * render->window().size().x, 0}, {0.9f * render->window().size().x, 0}};
        const engine::UiScreen screen = engine::UiCanvas::of(e())->screen();
        hint.min.y = screen.size.y - 226 * screen.scale;
        hint.max.y = screen.size.y - 170 * screen.scale;
        Frame f = draw(level == 1 ? "level1_tutorial" : "level2_start");
        const float white = count(f, hint, isWhite) / area(hint);
        if (level == 1)
            EXPECT_GT(white, 0.09f) << "\"Hold and slide to steer\" under the van";
        else
            EXPECT_LT(white, 0.06f) << "only a dash of the road's centre line";
        session.reset();
    }
}

TEST_P(LevelScreen, TheRestartButtonShowsAfterAWreck) {
    play(1);
    freeze();
    UI_Manager& ui = hud();
    ui.DisableTutorialCanv();  // as the van's first press does
    UiRect button = rectOf(*ui.restartButton->getComponent<engine::Button>());
    EXPECT_LT(count(draw(), button, isRestartRed) / area(button), 0.05f) << "hidden while the van is whole";
    ui.ShowRestartButton();
    EXPECT_GT(count(draw("restart"), button, isRestartRed) / area(button), 0.5f);
}

TEST_P(LevelScreen, ARewindShowsItsImageTheHintAndTheDrainingBar) {
    play(1);
    UI_Manager& ui = hud();
    ui.DisableTutorialCanv();  // as the van's first press does
    // What the time manager does at a rewind: the bar in, the clock out, the hints on, the charge draining.
    ui.ShowTimeFlux();
    ui.ClockCharging();
    ui.TapToReleaseShow();
    ui.ShowRewind();
    GameManager::Instance()->timeManager->fluxCharge = 0.45f;
    frames(32);
    freeze();
    Frame f = draw("rewind");
    auto* icon = ui.rewindImg->transform().find("Icon")->gameObject().getComponent<engine::Image>();
    UiRect iconRect = rectOf(*icon);
    EXPECT_GT(count(f, iconRect, isFluxBlue) / area(iconRect), 0.15f) << "the rewind arrows";
    UiRect bar = rectOf(*ui.timeSlider);
    UiRect filled{bar.min, {bar.min.x + 0.4f * bar.size().x, bar.max.y}};
    UiRect empty{{bar.min.x + 0.55f * bar.size().x, bar.min.y}, bar.max};
    EXPECT_GT(count(f, filled, isFluxBlue) / area(filled), 0.4f) << "the charge left";
    EXPECT_LT(count(f, empty, isFluxBlue) / area(empty), 0.1f) << "the charge spent";
    UiRect clock = rectOf(*ui.clockImg);
    EXPECT_EQ(count(f, clock, [](const Color& c) { return c.r > 0.9f && c.g > 0.75f && c.b < 0.35f; }), 0)
        << "the yellow clock is faded out";
}

TEST_P(LevelScreen, TheVictoryShowsTheBannerAndTheNextButton) {
    play(1);
    UI_Manager& ui = hud();
    ui.DisableTutorialCanv();
    ui.currentBalance = 38;
    ui.ShowVictory();
    ui.ShowNextButton();
    frames(30);  // the banner has popped up to its full size
    Frame f = draw("victory");
    UiRect banner = rectOf(*ui.victory->getComponent<engine::Image>());
    EXPECT_GT(count(f, banner, isBannerGold) / area(banner), 0.4f);
    UiRect next = rectOf(*ui.nextButton->getComponent<engine::Button>());
    EXPECT_GT(count(f, next, [](const Color& c) { return c.g > 0.6f && c.r < 0.4f && c.b < 0.4f; }) / area(next), 0.4f);
}

INSTANTIATE_TEST_SUITE_P(Phones, LevelScreen,
                         ::testing::Values(Screen{"540x960", {540, 960}}, Screen{"720x1600", {720, 1600}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
