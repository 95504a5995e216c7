/*
 * Builds small scenes, renders them in a hidden window and measures the pixels that come out. A
 * test adds a camera, light and models through the fixture, then calls renderFrames, which runs
 * the engine and copies the last picture into a Frame. The colour tests pick out road, van or
 * coloured boxes by ranges, not exact values, since light and fog shift them, and Frame counts or
 * averages the pixels they accept. pixelOf links the two sides by telling where in the picture a
 * world point should appear.
 */
#include "RenderTestScene.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTypes.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Window.h"
#include "support/GlContext.h"

namespace rendertest {

using namespace engine;

// Rows are packed, four bytes to a pixel: in a frame 540 wide, pixel (10, 2) starts at byte (2 *
// 540 + 10) * 4 = 4360. The caller keeps x and y inside the frame.
Color Frame::at(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// The right and bottom edges are exclusive. The rectangle is cut to the frame, so one that lies
// wholly outside counts 0.
int Frame::count(int x0, int y0, int x1, int y1, const std::function<bool(const Color&)>& test) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            if (test(at(x, y))) ++n;
    return n;
}

// Gives -1 when no pixel matches, which no real mean can be, as columns start at 0.
float Frame::meanX(const std::function<bool(const Color&)>& test) const {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (test(at(x, y))) {
                sum += x;
                ++n;
            }
    return n ? static_cast<float>(sum / n) : -1.0f;
}

// The square is 2 * half pixels wide, so half = 2 averages 16 pixels, or fewer at the frame's
// edge. With none left the result is 0, the same as black.
float Frame::meanBrightness(Vec2 centre, int half) const {
    double sum = 0;
    int n = 0;
    int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    for (int y = std::max(0, cy - half); y < std::min(height, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(width, cx + half); ++x) {
            Color c = at(x, y);
            sum += (c.r + c.g + c.b) / 3;
            ++n;
        }
    return n ? static_cast<float>(sum / n) : 0.0f;
}

// Counts pixels, not channels: the break leaves a pixel after its first differing channel. Alpha
// is ignored. A tolerance of 0.02 becomes a limit of 5, so a channel must be off by 6 or more.
int Frame::differences(const Frame& other, float tolerance) const {
    int n = 0;
    int limit = static_cast<int>(tolerance * 255);
    for (size_t i = 0; i + 3 < rgba.size() && i + 3 < other.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(static_cast<int>(rgba[i + c]) - static_cast<int>(other.rgba[i + c])) > limit) {
                ++n;
                break;
            }
    return n;
}

// Grey means the channels nearly agree; the brightness band then leaves out black and the white
// road marks in full light.
bool isRoadGrey(const Color& c) {
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo < 0.09f && hi > 0.12f && hi < 0.5f;
}
// Blue is limited relative to red, so the test follows the hue as the light changes: with red at
// 0.8, blue must stay below 0.28.
bool isVanYellow(const Color& c) { return c.r > 0.55f && c.g > 0.4f && c.g < c.r + 0.05f && c.b < 0.35f * c.r; }
bool isRed(const Color& c) { return c.r > 0.45f && c.g < 0.35f * c.r && c.b < 0.35f * c.r; }
bool isBlue(const Color& c) { return c.b > 0.45f && c.r < 0.4f * c.b && c.g < 0.6f * c.b; }

void RenderTest::SetUp() {
    engine_ = std::make_unique<Engine>();
    RenderOptions options;
    options.offscreenOk = true;
    options.hidden = true;
    options.vsync = false;
    renderer_ = RenderSystem::install(*engine_, options);
    TT_REQUIRE_GL_CONTEXT(renderer_, "the render tests");
}

void RenderTest::TearDown() { engine_.reset(); }

Frame RenderTest::renderFrames(int frames, float dt) {
    engine_->runFrames(frames, dt);
    Frame f;
    // A gtest ASSERT cannot be used in a function that returns a value, so after a failed read the
    // test goes on with the frame as it is.
    EXPECT_TRUE(renderer_->readLastFrame(f.rgba, f.width, f.height));
    return f;
}

Camera& RenderTest::addCamera(const Vec3& position, const Vec3& lookAt) {
    GameObject& o = engine_->createObject("Camera");
    o.transform().setPosition(position);
    // Aimed after it is placed, because the direction depends on where the camera stands.
    o.transform().lookAt(lookAt);
    return o.addComponent<Camera>();
}

void RenderTest::addLighting() { engine_->createObject("Light").addComponent<SceneLighting>(); }

void RenderTest::addRoad(int segments) {
    for (int i = 0; i < segments; ++i) {
        GameObject& o = engine_->createObject("Road");
        // Segments are 20 long and lie end to end from z = -30: three of them reach z = 30. The
        // surface is 0.4 thick and centred at -0.2, which puts its top at y = 0.
        o.transform().setPosition(Vec3(0, 0, -20 + 20.0f * i));
        Model& m = o.addComponent<Model>();
        ModelPart surface;
        surface.size = Vec3(9, 0.4f, 20);
        surface.position = Vec3(0, -0.2f, 0);
        surface.color = kRoadGrey;
        m.parts.push_back(surface);
        for (float z : {-5.0f, 5.0f}) {
            ModelPart mark;
            mark.size = Vec3(0.2f, 0.02f, 4);
            mark.position = Vec3(0, 0.01f, z);
            mark.color = Color{0.95f, 0.95f, 0.92f, 1};
            m.parts.push_back(mark);
        }
    }
}

Model& RenderTest::addVan(const Vec3& position, GameObject** object) {
    GameObject& o = engine_->createObject("Van");
    o.transform().setPosition(position);
    Model& m = o.addComponent<Model>();
    m.castShadow = true;
    m.setColor(kVanYellow);
    ModelPart body;
    body.size = Vec3(2, 1.6f, 4.2f);
    body.position = Vec3(0, 1.2f, 0);
    body.tinted = true;
    m.parts.push_back(body);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.4f, 1.4f}) {
            ModelPart wheel;
            wheel.mesh = MeshKind::cylinder;
            wheel.size = Vec3(0.8f, 0.3f, 0.8f);
            // Lays the cylinder's axis along x, like an axle. With a diameter of 0.8 and its
            // centre at 0.4 the wheel just touches the ground.
            wheel.rotation = fromEuler(Vec3(0, 0, 90));
            wheel.position = Vec3(x, 0.4f, z);
            wheel.color = Color{0.1f, 0.1f, 0.12f, 1};
            m.parts.push_back(wheel);
        }
    if (object) *object = &o;
    return m;
}

Model& RenderTest::addBox(const char* name, const Vec3& position, const Vec3& size, const Color& color) {
    GameObject& o = engine_->createObject(name);
    o.transform().setPosition(position);
    Model& m = o.addComponent<Model>();
    ModelPart p;
    p.size = size;
    p.color = color;
    m.parts.push_back(p);
    return m;
}

// Scales from window units to drawable pixels, which differ on high density displays: a 540 wide
// window with a 1080 wide drawable doubles x. Without a main camera or a screen position the
// result is (-1, -1).
Vec2 RenderTest::pixelOf(const Vec3& world) const {
    Camera* cam = Camera::main(*engine_);
    auto screen = cam ? cam->worldToScreen(world) : std::nullopt;
    if (!screen) return Vec2(-1);
    Vec2 window = renderer_->window().size(), drawable = renderer_->window().drawableSize();
    return *screen * (drawable / window);
}

}  // namespace rendertest
