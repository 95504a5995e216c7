// The main camera and where world points land on the screen, headless (the HUD places world
// labels with it, and the steering reads the screen's left and right).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace {

using namespace engine;

class CameraView : public ::testing::Test {
protected:
    Camera& makeCamera(const char* name, const Vec3& position, const Vec3& lookAt, bool isMain = true) {
        GameObject& o = engine.buildObject(name);
        o.transform().setPosition(position);
        o.transform().lookAt(lookAt);
        auto& c = o.addComponent<Camera>();
        c.isMain = isMain;
        engine.finishBuild(o);
        return c;
    }
    Engine engine;
};

TEST_F(CameraView, WorldPointsLandWhereAPlayerWouldSeeThem) {
    Camera& cam = makeCamera("Cam", Vec3(0, 0, -10), Vec3(0, 0, 0));
    const Vec2 screen = cam.screenSize();
    EXPECT_EQ(screen, Vec2(540, 960)) << "headless: the portrait default";

    auto centre = cam.worldToScreen(Vec3(0, 0, 0));
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 270, 0.01);
    EXPECT_NEAR(centre->y, 480, 0.01);

    auto right = cam.worldToScreen(Vec3(2, 0, 0));
    auto up = cam.worldToScreen(Vec3(0, 2, 0));
    ASSERT_TRUE(right && up);
    EXPECT_GT(right->x, 270) << "+x is on the right";
    EXPECT_NEAR(right->y, 480, 0.01);
    EXPECT_LT(up->y, 480) << "+y is up: toward the top row";

    // A point at half the vertical field of view above the view axis is on the top edge.
    float t = std::tan(glm::radians(cam.fieldOfView / 2));
    auto top = cam.worldToScreen(Vec3(0, 10 * t, 0));
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->y, 0, 0.05);

    EXPECT_FALSE(cam.worldToScreen(Vec3(0, 0, -20))) << "behind the camera";
}

TEST_F(CameraView, TheCameraTurnsWithItsTransform) {
    // Looking down +x from the origin: +z is on the left.
    Camera& cam = makeCamera("Cam", Vec3(0, 0, 0), Vec3(10, 0, 0));
    EXPECT_NEAR(glm::distance(cam.forward(), Vec3(1, 0, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(cam.up(), Vec3(0, 1, 0)), 0, 1e-5);
    auto p = cam.worldToScreen(Vec3(10, 0, 3));
    ASSERT_TRUE(p);
    EXPECT_LT(p->x, 270);
}

TEST_F(CameraView, TheMainCameraIsTheFirstMarkedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& side = makeCamera("Side", Vec3(5, 0, 0), Vec3(0, 0, 0), /*isMain=*/false);
    EXPECT_EQ(Camera::main(), &side) << "with no main camera, the first one";
    Camera& main = makeCamera("Main", Vec3(0, 5, -5), Vec3(0, 0, 0));
    makeCamera("Second", Vec3(0, 5, 5), Vec3(0, 0, 0));
    EXPECT_EQ(Camera::main(), &main);
    main.setEnabled(false);
    EXPECT_NE(Camera::main(), &main);
    main.setEnabled(true);
    engine.destroy(main.gameObject());
    engine.runFrame(1.0f / 60);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->name(), "Second");
}

}  // namespace
