#pragma once
// Small scenes built in code for the render tests, and a look at the frame they give.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSystem.h"

namespace rendertest {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

inline constexpr Color kRoadGrey{0.23f, 0.25f, 0.27f, 1};
inline constexpr Color kVanYellow{0.96f, 0.77f, 0.09f, 1};

/// The frame as a player sees it: RGBA, top row first.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Color at(int x, int y) const;
    /// Pixels in the rectangle [x0, x1) x [y0, y1) (clamped to the frame) that satisfy `test`.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(const Color&)>& test) const;
    /// The mean x of the pixels that satisfy `test`; -1 when there is none.
    float meanX(const std::function<bool(const Color&)>& test) const;
    /// The mean of (r + g + b) / 3 over the square of half size `half` around `centre`.
    float meanBrightness(Vec2 centre, int half) const;
    /// Pixels that differ from `other` by more than `tolerance` (0..1) in some channel.
    int differences(const Frame& other, float tolerance = 0.02f) const;
};

bool isRoadGrey(const Color& c);
bool isVanYellow(const Color& c);
bool isRed(const Color& c);
bool isBlue(const Color& c);

/// An engine with a renderer in a hidden window (or SDL's offscreen driver when there is no
/// display). Skips the test when no OpenGL can be had at all.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs `frames` frames of `dt` seconds each and returns the last one.
    Frame renderFrames(int frames = 1, float dt = 1.0f / 60.0f);

    /// A chase camera behind and above the origin, looking down the road (+z).
    engine::Camera& addCamera(const Vec3& position = Vec3(0, 7, -9), const Vec3& lookAt = Vec3(0, 0, 6));
    void addLighting();
    /// Road segments of 20 units from z = -20 on, grey, with white lane marks.
    void addRoad(int segments = 6);
    /// A van (yellow body as the material colour, dark wheels) standing on the road at `position`.
    engine::Model& addVan(const Vec3& position, engine::GameObject** object = nullptr);
    engine::Model& addBox(const char* name, const Vec3& position, const Vec3& size, const Color& color);
    /// Where a world point lands in the frame, in drawable pixels.
    Vec2 pixelOf(const Vec3& world) const;

    std::unique_ptr<engine::Engine> engine_;
    engine::RenderSystem* renderer_ = nullptr;
};

}  // namespace rendertest
