// What leaves the renderer: screenshots, the overlays drawn over the scene, the debug view.
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "RenderTestScene.h"
#include "engine/render/Screenshot.h"

namespace rendertest {
namespace {

using namespace engine;

class FrameOutput : public RenderTest {};

TEST_F(FrameOutput, AScreenshotHoldsTheLastFrame) {
    std::filesystem::path file = std::filesystem::path(TT_TEST_BINARY_DIR) / "render_screenshot_check.png";
    std::filesystem::remove(file);
    EXPECT_FALSE(renderer_->saveScreenshot(file)) << "no frame drawn yet";
    EXPECT_FALSE(std::filesystem::exists(file));

    addCamera();
    addLighting();
    addRoad();
    addVan(Vec3(0, 0, 4));
    Frame f = renderFrames(2);
    ASSERT_TRUE(renderer_->saveScreenshot(file));
    int w = 0, h = 0, channels = 0;
    stbi_uc* png = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, f.width);
    EXPECT_EQ(h, f.height);
    Frame loaded{w, h, std::vector<uint8_t>(png, png + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(png);
    EXPECT_EQ(loaded.differences(f, 0), 0);
}

TEST_F(FrameOutput, OverlaysDrawOverTheSceneIntoTheFrame) {
    addCamera();
    addLighting();
    addRoad();
    int calls = 0;
    // An overlay that paints the top-left corner magenta, as the HUD would paint a label.
    renderer_->addOverlay([&] {
        ++calls;
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 960 - 50, 100, 50);   // GL counts rows from the bottom
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    Frame f = renderFrames(3);
    EXPECT_EQ(calls, 3);
    auto magenta = [](const Color& c) { return c.r > 0.95f && c.g < 0.05f && c.b > 0.95f; };
    EXPECT_EQ(f.count(0, 0, 100, 50, magenta), 100 * 50);
    EXPECT_EQ(f.count(0, 50, f.width, f.height, magenta), 0);
    EXPECT_GT(f.count(0, 50, f.width, f.height, isRoadGrey), 1000) << "the scene is still there";
}

TEST_F(FrameOutput, TheDebugViewDrawsTheLineSourcesOnlyWhenOn) {
    addCamera(Vec3(0, 4, -10), Vec3(0, 1, 0));
    addLighting();
    int asked = 0;
    renderer_->addDebugLineSource([&](const DebugLineSink& line) {
        ++asked;
        // A collider's outline: a square standing in front of the camera.
        Vec3 a(-2, 0, 0), b(2, 0, 0), c(2, 3, 0), d(-2, 3, 0);
        line(a, b);
        line(b, c);
        line(c, d);
        line(d, a);
    });
    auto outline = [](const Color& c) { return c.g > 0.8f && c.r < 0.5f && c.b < 0.6f; };
    Frame off = renderFrames(1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(off.count(0, 0, off.width, off.height * 3 / 4, outline), 0);

    renderer_->setDebugView(true);
    Frame on = renderFrames(1);
    EXPECT_EQ(asked, 1);
    Vec2 corner = pixelOf(Vec3(2, 3, 0));
    EXPECT_GT(on.count(int(corner.x) - 4, int(corner.y) - 4, int(corner.x) + 4, int(corner.y) + 4, outline), 3);
    // The timing graph along the bottom (its marks at 1/60 s and 1/30 s, whatever the timings).
    Frame offBottom = off, onBottom = on;
    const size_t quarter = static_cast<size_t>(on.width) * (on.height * 3 / 4) * 4;
    std::fill(offBottom.rgba.begin(), offBottom.rgba.begin() + static_cast<long>(quarter), 0);
    std::fill(onBottom.rgba.begin(), onBottom.rgba.begin() + static_cast<long>(quarter), 0);
    EXPECT_GT(onBottom.differences(offBottom), 200);
}

/// Asks for a scene load in its first frame, as the game's start scene asks for the saved level.
class LoadsOnFirstFrame : public Behaviour {
public:
    std::string scene;
    void OnFirstFrame() override { engine().loadScene(scene); }
};

TEST_F(FrameOutput, AFrameThatEndsInASceneLoadIsNotDrawnSoTheFirstFrameShowsTheScene) {
    // "Boot" has nothing to look at and loads "Road" at once; "Road" has a camera, a light and a road.
    engine_->setSceneBuilder([&](Engine& e, const std::string& name) {
        if (name == "Boot") e.createObject("Boot").addComponent<LoadsOnFirstFrame>().scene = "Road";
        if (name == "Road") {
            addCamera();
            addLighting();
            addRoad();
        }
        if (name == "Empty") e.createObject("Nothing");
    });
    engine_->loadSceneNow("Boot");
    Frame f;
    engine_->runFrame(1.0f / 60);
    EXPECT_FALSE(renderer_->readLastFrame(f.rgba, f.width, f.height)) << "the boot scene's frame was drawn";

    Frame first = renderFrames(1);
    EXPECT_GT(first.count(0, 0, first.width, first.height, isRoadGrey), first.width * first.height / 10)
        << "the first frame drawn shows the road";

    // Leaving a scene: its last frame stays on show until the next scene's first.
    engine_->createObject("Leave").addComponent<LoadsOnFirstFrame>().scene = "Empty";
    Frame leaving = renderFrames(1);
    EXPECT_EQ(leaving.differences(first, 0), 0);
    Frame empty = renderFrames(1);
    EXPECT_EQ(empty.count(0, 0, empty.width, empty.height, isRoadGrey), 0) << "the next scene is drawn";
}

TEST(Screenshot, RefusesPathsThatAreNotPngFilesInAFolderThatExists) {
    std::vector<uint8_t> pixel{10, 20, 30, 255};
    std::string error;
    std::filesystem::path dir = std::filesystem::path(TT_TEST_BINARY_DIR);
    EXPECT_FALSE(writePng(dir / "shot.txt", pixel, 1, 1, error));
    EXPECT_NE(error.find("not a .png"), std::string::npos) << error;
    EXPECT_FALSE(writePng(dir / "no_such_folder" / "shot.png", pixel, 1, 1, error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    EXPECT_FALSE(writePng("", pixel, 1, 1, error));
    EXPECT_FALSE(writePng(dir / "shot.png", pixel, 2, 2, error)) << "fewer pixels than the size says";
    EXPECT_TRUE(writePng(dir / "render_one_pixel.png", pixel, 1, 1, error)) << error;
    EXPECT_TRUE(checkPngPath(dir / "render_one_pixel.png", error));
    EXPECT_FALSE(checkPngPath(dir, error)) << "not a .png name";
    std::filesystem::create_directories(dir / "folder.png");
    EXPECT_FALSE(checkPngPath(dir / "folder.png", error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

// A disk too full for the file: the write is reported as failed, not taken as done.
TEST(Screenshot, AFailedWriteIsReported) {
    std::vector<uint8_t> pixel{10, 20, 30, 255};
    std::string error;
    const std::filesystem::path full = std::filesystem::path(TT_TEST_BINARY_DIR) / "full_disk.png";
    std::filesystem::remove(full);
    std::filesystem::create_symlink("/dev/full", full);  // every write fails with "no space left"
    EXPECT_FALSE(writePng(full, pixel, 1, 1, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    std::filesystem::remove(full);
}

}  // namespace
}  // namespace rendertest
