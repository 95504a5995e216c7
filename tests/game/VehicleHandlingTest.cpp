// The van as a new player meets it, on the game's own road segments (pavements, verges and hedges
// included): how fast a lane change is, how slowly a finger slightly off centre drifts, that no finger
// position rolls it over, and that whatever the finger does the ground holds it up.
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
using vehicletest::kStep;
using vehicletest::rollDegrees;
using vehicletest::VehicleWorld;

constexpr float kLane = 3;  // lane centres at x = ±3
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

/// Already at full speed in the lane at `laneX`, the finger resting at the centre.
struct InLane : OnTheRoad {
    explicit InLane(float laneX) : OnTheRoad(laneX, kCentre) {
        world.steps(150);
        EXPECT_NEAR(van->rb->velocity().z, van->maxSpeed, 1.0f);
        EXPECT_NEAR(x(), laneX, 0.05f);
    }
};

TEST(VehicleHandling, AFullDeflectionLaneChangeTakesAboutSixTenthsOfASecond) {
    // From one lane's centre to the other's, the finger at the screen's edge all the way.
    struct Case {
        float fromLane;
        float fingerX;
    };
    for (const Case c : {Case{-kLane, kScreenWidth}, Case{kLane, 0}}) {
        SCOPED_TRACE(c.fromLane);
        InLane d(c.fromLane);
        d.world.finger->moveTo(c.fingerX);
        const float toLane = -c.fromLane;
        float seconds = 0;
        while ((d.x() - toLane) * toLane < 0 && seconds < 2) {
            d.world.steps(1);
            seconds += kStep;
        }
        RecordProperty(c.fromLane < 0 ? "laneChangeRightSeconds" : "laneChangeLeftSeconds", std::to_string(seconds));
        EXPECT_GE(seconds, 0.5f - 1e-4f);  // a swerve the player sees happen, not a jump
        EXPECT_LE(seconds, 0.7f + 1e-4f);  // quick enough to dodge a car on purpose
    }
}

TEST(VehicleHandling, AFingerSlightlyOffCentreDriftsSlowly) {
    // At full speed in the left lane: the sideways speed grows with the finger's offset, and a few
    // pixels of it (a finger never rests exactly on the centre) move the van less than a tenth of a
    // unit per second per pixel.
    for (float pixels : {5.0f, 10.0f, 20.0f}) {
        SCOPED_TRACE(pixels);
        InLane d(-kLane);
        d.world.finger->moveTo(kCentre + pixels);
        const float seconds = 4;
        d.world.steps(static_cast<int>(seconds / kStep));
        const float drift = (d.x() + kLane) / seconds;
        RecordProperty("driftPerSecondAt" + std::to_string(static_cast<int>(pixels)) + "px", std::to_string(drift));
        EXPECT_GT(drift, 0);  // it does steer
        EXPECT_LT(drift, 0.1f * pixels);
    }
}

TEST(VehicleHandling, ANewPlayersFingerTenPixelsOffCentreLeavesTheVanOffTheCurbForThreeSeconds) {
    // The first press of a new player lands a little off the centre and stays there.
    for (float pixels : {10.0f, -10.0f}) {
        SCOPED_TRACE(pixels);
        OnTheRoad d(0, kCentre + pixels);
        const float curb = d.van->wheels[0]->curbStartX;
        float outer = 0;
        for (int i = 0; i < 150; ++i) {
            d.world.steps(1);
            outer = std::max(outer, d.outerWheelX());
        }
        RecordProperty(pixels > 0 ? "outerWheelXRight" : "outerWheelXLeft", std::to_string(outer));
        EXPECT_LT(outer, curb);
        EXPECT_GT(d.x() * pixels, 0);  // drifting the way the finger says
    }
}

TEST(VehicleHandling, NoFingerPositionRollsTheVanOver) {
    // From the left lane at full speed, the finger put down anywhere across the screen and held for
    // nine seconds (long enough to reach the hedge at the world's edge, over the kerb, the pavement
    // and the grass), then swung to the mirrored place for three seconds.
    float worstRoll = 0, worstFinger = 0;
    for (float fingerX = 0; fingerX <= kScreenWidth; fingerX += 20) {
        SCOPED_TRACE(fingerX);
        InLane d(-kLane);
        float maxRoll = 0, lowestUp = 1, widest = 0;
        auto watch = [&](float x, int steps) {
            d.world.finger->moveTo(x);
            for (int i = 0; i < steps; ++i) {
                d.world.steps(1);
                widest = std::max(widest, std::abs(d.x()));
                maxRoll = std::max(maxRoll, std::abs(rollDegrees(d.van->rb->rotation())));
                lowestUp = std::min(lowestUp, d.van->transform().up().y);
            }
        };
        watch(fingerX, 450);
        watch(kScreenWidth - fingerX, 150);
        EXPECT_LT(maxRoll, 35.0f);
        EXPECT_GT(lowestUp, 0.8f);  // the wheels stay under it
        if (fingerX == 0 || fingerX == kScreenWidth) {
            EXPECT_GT(widest, 57.0f);  // pressed against the hedge
        }
        if (maxRoll > worstRoll) worstRoll = maxRoll, worstFinger = fingerX;
    }
    RecordProperty("maxRollDegrees", std::to_string(worstRoll));
    RecordProperty("maxRollFingerX", std::to_string(worstFinger));
}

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
