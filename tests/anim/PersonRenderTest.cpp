// People on a real OpenGL frame: each dressed in its own colour, moving while they play and holding
// still while their playback is frozen. Skipped when no OpenGL can be had.
#include "PersonFixture.h"

#include <algorithm>
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneLighting.h"
#include "support/GlContext.h"

namespace animtest {
namespace {

// Draws five people with real OpenGL and judges them by their pixels. The fixture builds the
// camera, light and ground, and the test spawns the people, takes one shot, runs 13 more frames
// and takes another. Within a screen band around each figure it counts shirt-coloured pixels in
// the first shot and pixels that differ between the two. The bands come from screenX, which needs
// shotWidth to hold the real width of the first shot.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Color at(int x, int y) const {
        // Rows lie one after another with four bytes a pixel: at width 540, pixel (10, 2) starts
        // at byte (2 * 540 + 10) * 4 = 4360. Callers keep x and y inside the shot.
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

class PersonRender : public ::testing::Test {
protected:
    void SetUp() override {
        RenderOptions options;
        options.offscreenOk = true;
        options.hidden = true;
        options.vsync = false;
        render = RenderSystem::install(engine, options);
        TT_REQUIRE_GL_CONTEXT(render, "the person render test");
        library = &content.open(engine);
        GameObject& cam = engine.createObject("Camera");
        cam.addComponent<Camera>().fieldOfView = 40;
        cam.transform().setPosition(Vec3(0, 2.6f, -11));
        cam.transform().lookAt(Vec3(0, 0.6f, 1));
        cam.addComponent<SceneLighting>();
        GameObject& ground = engine.createObject("Ground");
        ground.addComponent<Model>().parts = {ModelPart{MeshKind::box, Vec3(0, -0.05f, 0), identityRotation(), Vec3(20, 0.1f, 20),
                                                        Color{0.35f, 0.37f, 0.4f, 1}}};
    }
    Shot shoot() {
        Shot s;
        // EXPECT rather than ASSERT, since a fatal check cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(render->readLastFrame(s.rgba, s.width, s.height));
        return s;
    }
    /// Pixels in a column band around a figure's screen x that differ between two shots.
    static int changed(const Shot& a, const Shot& b, int x0, int x1) {
        int n = 0;
        // The bounds come from the first shot alone, so both must have the same size.
        for (int y = 0; y < a.height; ++y)
            for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x) {
                Color p = a.at(x, y), q = b.at(x, y);
                // The channel that differs most decides: a step of 26 out of 255 counts (0.102),
                // one of 25 does not (0.098).
                n += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 0.1f ? 1 : 0;
            }
        return n;
    }
    int screenX(const Vec3& world) const {
        // Shot pixels per unit of screen width: a 540 pixel shot of a screen 270 wide gives 2.
        float density = static_cast<float>(width()) / Camera::main(engine)->screenSize().x;
        return static_cast<int>(Camera::main(engine)->worldToScreen(world)->x * density);
    }
    int width() const { return shotWidth; }

    // Declared before the engine and so destroyed after it: the folder is there as long as the
    // engine lives.
    PersonContent content;
    Engine engine;
    RenderSystem* render = nullptr;
    ContentLibrary* library = nullptr;
    int shotWidth = 540;
};

TEST_F(PersonRender, PeopleMoveWhilePlayingAndHoldStillWhenFrozen) {
    struct Figure {
        const char* state;
        Color shirt;
        float direction;
    };
    const Figure figures[] = {
        {"Dance1", {0.9f, 0.2f, 0.25f, 1}, 1}, {"Run", {0.2f, 0.45f, 0.95f, 1}, 1},
        {"Dance3", {0.95f, 0.75f, 0.1f, 1}, 0},  // frozen, as the rewind's pause holds people
        {"Guitar", {0.6f, 0.25f, 0.85f, 1}, 1}, {"Shoot2", {0.15f, 0.75f, 0.35f, 1}, 1},
    };
    std::vector<Animator*> anims;
    // Three in front, two behind and between them.
    auto placeOf = [](size_t i) { return i < 3 ? Vec3((static_cast<float>(i) - 1) * 1.6f, 0, 0) : Vec3(i == 3 ? -0.8f : 0.8f, 0, 2.5f); };
    // Slots 0 to 2 stand at x = -1.6, 0 and 1.6; slots 3 and 4 at x = -0.8 and 0.8, further from
    // the camera.
    for (size_t i = 0; i < std::size(figures); ++i) {
        Vec3 at = placeOf(i);
        GameObject& p = PersonContent::spawn(*library, at, fromEuler(Vec3(0, 180, 0)));  // facing the camera
        p.getComponentInChildren<Model>()->setColor(figures[i].shirt);
        Animator& a = *p.getComponent<Animator>();
        a.play(figures[i].state, 0.1f);
        anims.push_back(&a);
    }
    engine.runFrames(2);
    for (size_t i = 0; i < anims.size(); ++i) anims[i]->setFloat("Direction", figures[i].direction);
    // The first shot reads this frame, which already runs with each person's own Direction.
    engine.runFrame(1.0f / 60.0f);
    Shot first = shoot();
    shotWidth = first.width;
    render->saveScreenshot(std::filesystem::path(TT_TEST_BINARY_DIR) / "people_a.png");
    engine.runFrames(13);
    Shot second = shoot();
    render->saveScreenshot(std::filesystem::path(TT_TEST_BINARY_DIR) / "people_b.png");

    for (size_t i = 0; i < std::size(figures); ++i) {
        SCOPED_TRACE(figures[i].state);
        Vec3 at = placeOf(i) + Vec3(0, 1, 0);
        // The band reaches half of a projected 0.8 to each side, so it shrinks with distance. The
        // abs keeps it positive whichever way world x runs across the screen.
        int cx = screenX(at), half = static_cast<int>(0.5f * std::abs(screenX(at + Vec3(0.8f, 0, 0)) - screenX(at)));
        // The shirt's colour is on the figure (lit, so a little darker or lighter than the material).
        int shirt = 0;
        for (int y = 0; y < first.height; ++y)
            for (int px = std::max(0, cx - half); px < std::min(first.width, cx + half); ++px) {
                Color c = first.at(px, y);
                const Color& s = figures[i].shirt;
                // Compared with 85 % of the shirt's colour: a red of 0.9 is looked for at 0.765
                // and passes between 0.565 and 0.965, if green and blue are as close.
                float d = std::max({std::abs(c.r - s.r * 0.85f), std::abs(c.g - s.g * 0.85f), std::abs(c.b - s.b * 0.85f)});
                shirt += d < 0.2f ? 1 : 0;
            }
        EXPECT_GT(shirt, 200);
        int moved = changed(first, second, cx - half, cx + half);
        // Not one pixel may change here, so no moving neighbour may reach into a frozen figure's
        // band.
        if (figures[i].direction == 0)
            EXPECT_EQ(moved, 0);
        else
            EXPECT_GT(moved, 150);
    }
}

}  // namespace
}  // namespace animtest
