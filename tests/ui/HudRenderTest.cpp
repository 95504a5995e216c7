// The HUD on a real OpenGL frame (a hidden window, or SDL's offscreen driver with no display): what a
// player would see of its text, its faded groups, its bar and a floating label.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldLabel.h"
#include "support/GlContext.h"
#include "support/TestFiles.h"

namespace {

using namespace engine;

// Builds a small HUD over a dark scene, draws it with the real renderer and judges the result by
// counting pixels of one colour inside a rectangle. The fixture sets up the engine, window, UI and
// content, then the widgets; a test changes a widget, draws one frame and counts again. Rectangles
// come from the widgets in window pixels and are scaled by the display density to match the frame
// that was read back. White, red and green each have a widget to look for, so the colours set in
// the fixture and the limits in the colour checks must be changed together.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Four bytes per pixel, rows from the top down: in a frame 540 wide, (2, 1) starts at byte
    // (540 + 2) * 4 = 2168. There is no range check here, so the caller must stay inside the
    // frame. The stored alpha is ignored.
    Color at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    /// Pixels of a rectangle given in window pixels (`density` drawable pixels each) that pass `test`.
    int count(const UiRect& r, float density, const std::function<bool(const Color&)>& test) const {
        int n = 0;
        // Clamped to the frame, since a rectangle may reach past its edge; one wholly outside, or
        // an empty frame, gives 0. The far edges are not included.
        int x0 = std::max(0, static_cast<int>(r.min.x * density)), x1 = std::min(width, static_cast<int>(r.max.x * density));
        int y0 = std::max(0, static_cast<int>(r.min.y * density)), y1 = std::min(height, static_cast<int>(r.max.y * density));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
};

bool isWhite(const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
// The hint's red of 0.95 passes when opaque. Mixed half and half with the background's 0.08 it is
// about 0.52 and fails, which the group test relies on.
bool isRed(const Color& c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; }
// Wide enough for both the bar's fill and the floating label, whose blue is 0.3.
bool isGreen(const Color& c) { return c.g > 0.6f && c.r < 0.35f && c.b < 0.35f; }

class HudRender : public ::testing::TestWithParam<Vec2> {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        RenderOptions options;
        options.width = static_cast<int>(GetParam().x);
        options.height = static_cast<int>(GetParam().y);
        options.offscreenOk = true;
        options.hidden = true;
        options.vsync = false;
        render = RenderSystem::install(*engine, options);
        // Leaves SetUp at once when there is no context, so the null renderer is not used below.
        TT_REQUIRE_GL_CONTEXT(render, "the HUD render test");
        ui = UiSystem::install(*engine, *render);
        ASSERT_NE(ui, nullptr);
        // The game's content folder, where the HUD's font ships.
        ContentResult opened = engine->addSubsystem<ContentLibrary>(*engine).open(TT_SOURCE_CONTENT_DIR);
        ASSERT_TRUE(opened.ok) << opened.message;

        GameObject& cam = engine->createObject("Camera");
        Camera& camera = cam.addComponent<Camera>();
        camera.backgroundColor = {0.08f, 0.1f, 0.2f, 1};
        cam.transform().setPosition(Vec3(0, 0, -10));
        // A dark night sky, so that white and coloured letters stand out from anything behind them.
        SceneLighting& night = cam.addComponent<SceneLighting>();
        night.skyColor = night.fogColor = {0.08f, 0.1f, 0.2f, 1};

        GameObject& canvas = engine->createObject("Canvas");
        level = &add<Text>("Level", canvas);
        level->anchor = Anchor::Top;
        level->offset = {0, 40};
        level->size = {420, 90};
        level->fontSize = 64;
        level->setText("LEVEL 7");

        GameObject& hint = engine->createObject("Hint", &canvas.transform());
        hintGroup = &hint.addComponent<CanvasGroup>();
        hintGroup->alpha = 0;
        hintText = &hint.addComponent<Text>();
        hintText->anchor = Anchor::Center;
        hintText->size = {440, 90};
        hintText->fontSize = 56;
        hintText->color = {0.95f, 0.1f, 0.1f, 1};
        // Without outline or shadow the letters are one plain colour, so the red count depends on
        // the group's alpha alone.
        hintText->outlineWidth = 0;
        hintText->shadow = false;
        hintText->setText("TAP TO GO");

        bar = &add<Slider>("Bar", canvas);
        bar->anchor = Anchor::Bottom;
        bar->offset = {0, -300};
        bar->size = {400, 40};
        bar->fillColor = {0.1f, 0.9f, 0.2f, 1};
        // Half full, so one half of the bar must be green and the other must not.
        bar->setValue(0.5f);

        Image& clock = add<Image>("Clock", canvas);
        clock.anchor = Anchor::TopLeft;
        clock.offset = {20, 150};
        clock.size = {90, 90};
        clock.icon = Icon::Clock;
        clock.color = {1, 0.82f, 0.25f, 1};
        clock.outlineWidth = 4;

        Button& next = add<Button>("Next", canvas);
        next.anchor = Anchor::Bottom;
        next.offset = {0, -120};
        next.size = {320, 100};
        next.label = "NEXT";
        next.fontSize = 48;

        // Has no canvas as parent: this label is placed by a point in the world, not by an anchor.
        GameObject& popup = engine->createObject("Popup");
        popup.transform().setPosition(Vec3(2, 1, 0));
        label = &popup.addComponent<WorldLabel>();
        label->setText("+2");
        label->color = {0.2f, 0.95f, 0.3f, 1};
    }

    template <class T> T& add(const char* name, GameObject& parent) {
        return engine->createObject(name, &parent.transform()).addComponent<T>();
    }

    // A change to a widget shows only after this, as it runs the frame that is then read back. A
    // failed read is reported without stopping the test, because a function that returns a value
    // cannot use ASSERT.
    Frame draw() {
        engine->runFrame(1.0f / 60.0f);
        Frame f;
        EXPECT_TRUE(render->readLastFrame(f.rgba, f.width, f.height));
        return f;
    }
    // Drawable pixels per window pixel, measured across the width and used for both axes.
    float density() const { return render->window().drawableSize().x / render->window().size().x; }
    UiScreen screen() const { return UiScreen::forWindow(render->window().size()); }

    // Owns the scene; the plain pointers below do not own what they point to.
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
    UiSystem* ui = nullptr;
    Text* level = nullptr;
    Text* hintText = nullptr;
    CanvasGroup* hintGroup = nullptr;
    Slider* bar = nullptr;
    WorldLabel* label = nullptr;
};

TEST_P(HudRender, TextLabelLightsUpItsRectangle) {
    Frame f = draw();
    // The width in the name keeps the two sizes from overwriting each other's picture.
    std::string name = "hud_" + std::to_string(static_cast<int>(GetParam().x)) + ".png";
    render->saveScreenshot(std::filesystem::path(TT_TEST_BINARY_DIR) / name);
    UiRect r = level->screenRect(screen());
    // Density counts twice because this is an area. At 540x960 and density 1 it is 420 * 90 =
    // 37800, so the letters need more than 3024 white pixels.
    float area = r.size().x * r.size().y * density() * density();
    int inside = f.count(r, density(), isWhite);
    EXPECT_GT(inside, area * 0.08f) << "white letters in the level label's rectangle";
    // The same area beside it, where nothing is drawn, stays dark.
    UiRect beside{{r.min.x, r.max.y + 200}, {r.max.x, r.max.y + 200 + r.size().y}};
    // At 540x960 the label ends at y 130, so this strip runs from 330 to 420 and stops short of
    // the hint, which starts at 435.
    EXPECT_EQ(f.count(beside, density(), isWhite), 0);
    // Emptied, the rectangle goes dark.
    level->setText("");
    Frame empty = draw();
    EXPECT_LT(empty.count(r, density(), isWhite), area * 0.002f);
}

TEST_P(HudRender, CanvasGroupHidesAndShowsItsText) {
    UiRect r = hintText->screenRect(screen());
    EXPECT_EQ(draw().count(r, density(), isRed), 0) << "a group at alpha 0 shows nothing";
    hintGroup->alpha = 1;
    int shown = draw().count(r, density(), isRed);
    // Also gives the quarter taken below a count large enough to mean something.
    EXPECT_GT(shown, 500);
    hintGroup->alpha = 0.5f;  // half see-through over the dark background: no longer pure red
    EXPECT_LT(draw().count(r, density(), isRed), shown / 4);
}

TEST_P(HudRender, SliderFillsToItsValueAndTheFloatingLabelSitsOnItsPoint) {
    Frame f = draw();
    UiRect whole = bar->screenRect(screen());
    // Each half stops 4 window pixels short of the middle, so the edge of the fill counts for
    // neither.
    UiRect left{whole.min, {whole.center().x - 4, whole.max.y}};
    UiRect right{{whole.center().x + 4, whole.min.y}, whole.max};
    EXPECT_GT(f.count(left, density(), isGreen), 0.5f * left.size().x * left.size().y * density() * density());
    EXPECT_EQ(f.count(right, density(), isGreen), 0);

    std::optional<Vec2> at = label->screenPosition(screen());
    // There may be no position to give, so this must hold before the value is used below.
    ASSERT_TRUE(at.has_value());
    UiRect around{*at - Vec2(60), *at + Vec2(60)};
    EXPECT_GT(f.count(around, density(), isGreen), 100);
}

// Gives names such as "540x960"; gtest does not accept a decimal point in them.
std::string sizeName(const ::testing::TestParamInfo<Vec2>& info) {
    return std::to_string(static_cast<int>(info.param.x)) + "x" + std::to_string(static_cast<int>(info.param.y));
}

// Both sizes have the same shape, the second 4/3 as large, so they show whether the layout and the
// counts scale.
INSTANTIATE_TEST_SUITE_P(PortraitSizes, HudRender, ::testing::Values(Vec2(540, 960), Vec2(720, 1280)), sizeName);

}  // namespace

namespace {

// A suite of its own, so that its tests run at one size only; it takes over the fixture but not
// the tests of its base.
class HudDebugView : public HudRender {};

TEST_P(HudDebugView, TimingsAppearOnlyWithTheDebugView) {
    // The timings window sits in the top-left corner, over the clock.
    UiRect corner{{8, 8}, {200, 60}};
    auto panel = [](const Color& c) { return c.r < 0.2f && c.g < 0.2f && c.b < 0.2f; };
    auto letters = [](const Color& c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
    engine->runFrames(3);
    Frame off = draw();
    // The corner may already hold light pixels, so the letters are judged by how many are added.
    int lettersOff = off.count(corner, density(), letters);
    render->setDebugView(true);
    engine->runFrames(3);
    Frame on = draw();
    render->saveScreenshot(std::filesystem::path(TT_TEST_BINARY_DIR) / "hud_debug.png");
    // The corner is 192 by 52 window pixels, 9984 in all at density 1, so about a fifth must be
    // dark.
    EXPECT_GT(on.count(corner, density(), panel), 2000);
    EXPECT_GT(on.count(corner, density(), letters), lettersOff + 100);
}

TEST_P(HudDebugView, PointerImageReplacesTheSystemPointer) {
    ASSERT_TRUE(setPointerImage(TextureRef("icon:Hand"), {16, 2}));
    draw();
    draw();  // and stays: nothing puts the system's arrow back each frame
    // Placed after the two frames, so setting the image and drawing with it are still tried under
    // the offscreen driver.
    if (render->window().videoDriver() == "offscreen") GTEST_SKIP() << "the offscreen video driver draws no pointer";
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
    // SDL_QUERY only asks for the state. The pointer must still be shown, not hidden behind a
    // drawn picture.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_P(HudDebugView, TheHudsFontShipsWithTheContent) {
    // No font of the machine's: the bytes come from content/fonts/ (its licence beside it).
    draw();
    EXPECT_FALSE(ui->usingFallbackFont());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(TT_SOURCE_CONTENT_DIR) / "fonts/DejaVuSans-Bold.LICENSE"));
}

TEST_P(HudDebugView, AFontFileThatIsNoFontLeavesDearImGuisOwnAndTheTextStillShows) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    const auto dir = std::filesystem::path(TT_TEST_BINARY_DIR) / ("hud_bad_font_" + std::to_string(::getpid()));
    ASSERT_TRUE(tt_test::writeTextFile(dir / "build.json", R"({"scenes": ["Empty"]})"));
    ASSERT_TRUE(tt_test::writeTextFile(dir / "fonts/DejaVuSans-Bold.ttf", std::string(4096, 'x')));
    // SetUp runs no frame, so the first one drawn already has this folder open in place of the
    // game's.
    ContentResult opened = engine->subsystem<ContentLibrary>()->open(dir.string());
    ASSERT_TRUE(opened.ok) << opened.message;
    Frame f = draw();
    EXPECT_TRUE(ui->usingFallbackFont());
    UiRect r = level->screenRect(screen());
    // A low count is enough here, since the other font's letters have different shapes.
    EXPECT_GT(f.count(r, density(), isWhite), 100) << "the level label is drawn all the same";
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Reference, HudDebugView, ::testing::Values(Vec2(540, 960)), sizeName);

}  // namespace
