// What a player sees of a small road scene: the road, the van and its colour, left and right,
// shadows, and what instancing makes of many models.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/render/Window.h"
#include "support/GlContext.h"

namespace rendertest {
namespace {

using namespace engine;

class SceneRender : public RenderTest {};

int countAround(const Frame& f, Vec2 centre, int half, const std::function<bool(const Color&)>& test) {
    int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
    return f.count(x - half, y - half, x + half, y + half, test);
}

TEST_F(SceneRender, RoadAndVanShowWhereTheCameraPutsThem) {
    addCamera();
    addLighting();
    addRoad();
    addVan(Vec3(0, 0, 4));
    Frame f = renderFrames(2);
    ASSERT_GT(f.width, 0);
    renderer_->saveScreenshot(TT_TEST_BINARY_DIR "/render_road_and_van.png");

    // The van: around where the camera projects its body's centre.
    EXPECT_GT(countAround(f, pixelOf(Vec3(0, 1.2f, 4)), 40, isVanYellow), 2000);
    // The road: far ahead beside the lane marks, and near the camera.
    EXPECT_GT(countAround(f, pixelOf(Vec3(-2.5f, 0, 16)), 15, isRoadGrey), 800);
    EXPECT_GT(countAround(f, pixelOf(Vec3(2.5f, 0, -2)), 15, isRoadGrey), 800);
    // Beside the road, nothing grey (sky and fog); nothing yellow in the sky at the top.
    EXPECT_EQ(countAround(f, pixelOf(Vec3(-14, 0, 20)), 10, isRoadGrey), 0);
    EXPECT_EQ(f.count(0, 0, f.width, f.height / 8, isVanYellow), 0);
}

TEST_F(SceneRender, PositiveXIsOnTheRightOfTheScreen) {
    // Looking down +z from behind: +x must be on the right, as the steering expects.
    addCamera(Vec3(0, 4, -10), Vec3(0, 1, 0));
    addLighting();
    addBox("Right", Vec3(3, 1, 0), Vec3(1.5f), Color{0.9f, 0.1f, 0.1f, 1});
    addBox("Left", Vec3(-3, 1, 0), Vec3(1.5f), Color{0.1f, 0.2f, 0.9f, 1});
    Frame f = renderFrames(1);
    float red = f.meanX(isRed), blue = f.meanX(isBlue);
    ASSERT_GE(red, 0);
    ASSERT_GE(blue, 0);
    EXPECT_GT(red, f.width * 0.5f);
    EXPECT_LT(blue, f.width * 0.5f);
    // worldToScreen agrees with where the boxes were drawn (their visible sides shift the mean a little).
    EXPECT_NEAR(pixelOf(Vec3(3, 1, 0)).x, red, f.width * 0.05f);
    EXPECT_NEAR(pixelOf(Vec3(-3, 1, 0)).x, blue, f.width * 0.05f);
}

TEST_F(SceneRender, EachModelHasItsOwnMaterial) {
    addCamera(Vec3(0, 6, -12), Vec3(0, 1, 2));
    addLighting();
    addRoad();
    Model& left = addVan(Vec3(-2.5f, 0, 2));
    Model& right = addVan(Vec3(2.5f, 0, 2));
    Material red = left.material();
    red.color = Color{0.85f, 0.12f, 0.1f, 1};
    left.setMaterial(red);
    Frame f = renderFrames(1);
    renderer_->saveScreenshot(TT_TEST_BINARY_DIR "/render_two_materials.png");
    Vec2 l = pixelOf(Vec3(-2.5f, 1.2f, 2)), r = pixelOf(Vec3(2.5f, 1.2f, 2));
    EXPECT_GT(countAround(f, l, 25, isRed), 1200);
    EXPECT_EQ(countAround(f, l, 25, isVanYellow), 0);
    EXPECT_GT(countAround(f, r, 25, isVanYellow), 1200);
    EXPECT_EQ(countAround(f, r, 25, isRed), 0);
    EXPECT_EQ(right.material().color, kVanYellow);
}

TEST_F(SceneRender, TintedPartsFollowTheMaterialSource) {
    // A person's limbs share the body's material: recolouring the body recolours them.
    addCamera(Vec3(0, 3, -8), Vec3(0, 1, 0));
    addLighting();
    Model& body = addBox("Body", Vec3(-1.5f, 1, 0), Vec3(1.2f), Color{1, 1, 1, 1});
    body.parts[0].tinted = true;
    Model& limb = addBox("Limb", Vec3(1.5f, 1, 0), Vec3(1.2f), Color{1, 1, 1, 1});
    limb.parts[0].tinted = true;
    limb.materialSource = &body;
    limb.setColor(Color{0.9f, 0.8f, 0.1f, 1});   // its own colour no longer counts
    body.setColor(Color{0.1f, 0.2f, 0.9f, 1});
    Frame f = renderFrames(1);
    EXPECT_GT(countAround(f, pixelOf(Vec3(1.5f, 1, -0.6f)), 20, isBlue), 600);
    EXPECT_EQ(countAround(f, pixelOf(Vec3(1.5f, 1, -0.6f)), 20, isVanYellow), 0);
}

TEST_F(SceneRender, AMirroredModelStillShowsItsOutside) {
    // A negative scale mirrors a model (a left door made from a right one): its faces must not be
    // culled inside out.
    addCamera(Vec3(0, 3, -8), Vec3(0, 1, 0));
    addLighting();
    Model& plain = addBox("Plain", Vec3(-1.5f, 1, 0), Vec3(1.2f), Color{0.9f, 0.1f, 0.1f, 1});
    Model& mirrored = addBox("Mirrored", Vec3(1.5f, 1, 0), Vec3(1.2f), Color{0.9f, 0.1f, 0.1f, 1});
    mirrored.transform().setLocalScale(Vec3(-1, 1, 1));
    Frame f = renderFrames(1);
    // Seen from above, the sunlit top is the brightest face; inside out, the dark bottom would show.
    auto sunlitRed = [](const Color& c) { return c.r > 0.8f && c.g < 0.2f; };
    int left = f.count(0, 0, f.width / 2, f.height, sunlitRed), right = f.count(f.width / 2, 0, f.width, f.height, sunlitRed);
    EXPECT_GT(left, 1000);
    EXPECT_NEAR(right, left, left * 0.1) << "the same top face on both";
    EXPECT_EQ(plain.transform().localScale(), Vec3(1));
}

TEST_F(SceneRender, MovingModelsCastABlobShadowOnTheRoad) {
    addCamera(Vec3(0, 10, -6), Vec3(0, 0, 3));
    addLighting();
    addRoad();
    Model& box = addBox("Crate", Vec3(0, 1.2f, 3), Vec3(1.0f, 0.4f, 1.0f), Color{0.9f, 0.1f, 0.1f, 1});
    // On the ground under the box, seen below its front edge (the blob slides away from the sun).
    Vec2 beside = pixelOf(Vec3(-0.2f, 0, 3.1f));
    Frame without = renderFrames(1);
    box.castShadow = true;
    Frame with = renderFrames(1);
    renderer_->saveScreenshot(TT_TEST_BINARY_DIR "/render_blob_shadow.png");
    // Darker by a clear margin under the box; the same far from it.
    EXPECT_LT(with.meanBrightness(beside, 5), without.meanBrightness(beside, 5) - 0.04f);
    Vec2 far = pixelOf(Vec3(-3, 0, 12));
    EXPECT_NEAR(with.meanBrightness(far, 10), without.meanBrightness(far, 10), 0.002f);
}

TEST_F(SceneRender, AFiguresShadowLiesUnderItsFeetOnThePavement) {
    // A person: the shadow is cast by the hips, the feet are on a child object, the pavement is
    // a step above the road.
    addCamera(Vec3(0, 6, -4), Vec3(0, 0, 2));
    addLighting();
    addBox("Pavement", Vec3(0, 0.08f, 2), Vec3(6, 0.16f, 6), Color{0.8f, 0.78f, 0.74f, 1});
    Model& hips = addBox("Hips", Vec3(0, 1.0f, 2), Vec3(0.35f, 0.2f, 0.2f), Color{0.2f, 0.3f, 0.5f, 1});
    GameObject& legs = engine_->createObject("Legs", &hips.transform());
    legs.transform().setLocalPosition(Vec3(0, -0.45f, 0));
    Model& legModel = legs.addComponent<Model>();
    ModelPart leg;
    leg.size = Vec3(0.3f, 0.78f, 0.2f);
    leg.color = Color{0.2f, 0.3f, 0.5f, 1};
    legModel.parts.push_back(leg);
    // Just in front of the feet, on the pavement.
    Vec2 feet = pixelOf(Vec3(0, 0.16f, 1.8f));
    Frame without = renderFrames(1);
    hips.castShadow = true;
    Frame with = renderFrames(1);
    renderer_->saveScreenshot(TT_TEST_BINARY_DIR "/render_figure_shadow.png");
    EXPECT_LT(with.meanBrightness(feet, 4), without.meanBrightness(feet, 4) - 0.05f);
}

TEST_F(SceneRender, ARoadSceneOfManyModelsStaysWithinTheDrawCallBudget) {
    addCamera();
    addLighting();
    addRoad(30);
    for (int i = 0; i < 120; ++i) {
        addVan(Vec3(i % 2 ? 2.2f : -2.2f, 0, 8.0f * i));
        Model& tree = addBox("Tree", Vec3(i % 2 ? 7.0f : -7.0f, 2, 6.0f * i), Vec3(1, 4, 1), Color{0.2f, 0.6f, 0.2f, 1});
        ModelPart crown;
        crown.mesh = MeshKind::sphere;
        crown.position = Vec3(0, 2.5f, 0);
        crown.size = Vec3(3);
        crown.color = Color{0.25f, 0.7f, 0.3f, 1};
        tree.parts.push_back(crown);
        tree.castShadow = true;
    }
    renderFrames(1);
    const FrameStats& s = renderer_->lastFrameStats();
    EXPECT_GT(s.meshInstances, 300);
    // A handful of instanced draws, whatever the number of models (the budget is 150).
    EXPECT_LE(s.drawCalls, 12);
    EXPECT_GT(s.blobShadows, 10);
}

TEST_F(SceneRender, WithoutACameraOnlyTheBackgroundIsDrawn) {
    addRoad();
    Frame f = renderFrames(1);
    EXPECT_EQ(f.count(0, 0, f.width, f.height, isRoadGrey), 0);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 0);
}

TEST(SceneRenderGles, TheShadersStayInTheGlEs3Subset) {
    // The Android build gets an OpenGL ES 3.0 context: the same scene must draw the same there.
    Engine e;
    RenderOptions options;
    options.offscreenOk = true;
    options.hidden = true;
    options.vsync = false;
    options.glesOnly = true;
    RenderSystem* rs = RenderSystem::install(e, options);
    TT_REQUIRE_GL_CONTEXT(rs, "the OpenGL ES 3.0 test");
    ASSERT_TRUE(rs->window().isGles());
    GameObject& cam = e.createObject("Camera");
    cam.transform().setPosition(Vec3(0, 7, -9));
    cam.transform().lookAt(Vec3(0, 0, 6));
    cam.addComponent<Camera>();
    GameObject& van = e.createObject("Van");
    van.transform().setPosition(Vec3(0, 0, 4));
    Model& m = van.addComponent<Model>();
    ModelPart body;
    body.mesh = MeshKind::capsule;
    body.size = Vec3(2, 3, 2);
    body.position = Vec3(0, 1.5f, 0);
    body.color = kVanYellow;
    m.parts.push_back(body);
    m.castShadow = true;
    e.runFrames(2, 1.0f / 60);
    Frame f;
    ASSERT_TRUE(rs->readLastFrame(f.rgba, f.width, f.height));
    EXPECT_GT(f.count(0, 0, f.width, f.height, isVanYellow), 2000);
    EXPECT_GE(rs->drawCallsLastFrame(), 2);
}

}  // namespace
}  // namespace rendertest
