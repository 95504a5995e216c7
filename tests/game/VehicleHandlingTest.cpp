// The van as a new player meets it, on the game's own road segments (pavements, verges and hedges
// included): whatever the finger does the ground holds it up.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "tests/game/VehicleFixture.h"

namespace {

using engine::Vec3;
using vehicletest::kScreenWidth;
using vehicletest::VehicleWorld;

constexpr float kCentre = kScreenWidth / 2.0f;

/// Every tag the van's colliders (body and wheels) have touched.
class TouchedTags : public engine::Behaviour {
public:
    std::set<std::string> tags;

    static void describe(engine::Fields<TouchedTags>&) {}
    void OnCollisionEnter(const engine::Collision& collision) override {
        if (collision.gameObject) tags.insert(collision.gameObject->tag());
    }
};

/// The van on the game's road, started with the finger down at the centre of the screen.
struct OnTheRoad {
    VehicleWorld world;
    PlayerController* van = nullptr;

    /// Standing at `x`; `fingerX` is where the first press lands.
    OnTheRoad(float x, float fingerX) {
        world.addRoadSegments();
        van = &world.addVan(Vec3(x, 0, 0));
        world.steps(5);
        world.start(fingerX);
    }
    float x() const { return van->transform().position().x; }
    /// The outermost wheel's distance from the road's centre line.
    float outerWheelX() const {
        float outer = 0;
        for (const auto& wheel : van->wheels) outer = std::max(outer, std::abs(wheel->transform().position().x));
        return outer;
    }
};

TEST(VehicleHandling, WhateverTheFingerDoesTheGroundHoldsTheVanUp) {
    // Twenty seconds with the finger at either edge: off the road, across the pavement and the grass
    // to the hedge. The van never sinks below the ground nor passes the hedge, and all it touches on
    // the way is road or ground that never counts as a crash.
    for (float fingerX : {0.0f, static_cast<float>(kScreenWidth)}) {
        SCOPED_TRACE(fingerX);
        OnTheRoad d(0, fingerX);
        auto& touched = d.van->gameObject().addComponent<TouchedTags>();
        float lowest = 0, widest = 0;
        for (int i = 0; i < 1000; ++i) {
            d.world.steps(1);
            lowest = std::min(lowest, d.van->transform().position().y);
            widest = std::max(widest, std::abs(d.x()));
        }
        RecordProperty(fingerX > 0 ? "lowestYRight" : "lowestYLeft", std::to_string(lowest));
        EXPECT_GT(lowest, -0.05f);
        EXPECT_GT(widest, 20.0f);  // it did leave the road
        EXPECT_LT(widest, 59.0f);  // the hedge's inner face
        EXPECT_FALSE(touched.tags.empty());
        for (const std::string& tag : touched.tags) EXPECT_TRUE(tag == "Road" || tag == "RoadCollider") << tag;
    }
}

}  // namespace
