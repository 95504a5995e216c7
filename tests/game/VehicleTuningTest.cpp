// The van of the game's content on a flat road: how it drives with a finger. The road here is one
// long piece, so that the figures are the van's own.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/game/VehicleFixture.h"

namespace {

using engine::Vec3;
using vehicletest::kScreenWidth;
using vehicletest::kStep;
using vehicletest::rollDegrees;
using vehicletest::VehicleWorld;

struct Drive {
    VehicleWorld world;
    PlayerController* van = nullptr;

    explicit Drive(float startX) {
        world.addRoadPiece(-100, 600);
        van = &world.addVan(Vec3(startX, 0, 0));
        world.steps(5);
        world.start();
    }
    engine::Rigidbody& body() { return *van->rb; }
    float x() { return van->transform().position().x; }
};

TEST(VehicleTuning, ReachesFullSpeedWithinAFewSeconds) {
    Drive d(-3);
    float seconds = 0;
    while (glm::length(d.body().velocity()) < d.van->maxSpeed - 0.5f && seconds < 10) {
        d.world.steps(1);
        seconds += kStep;
    }
    RecordProperty("secondsTo40", std::to_string(seconds));
    EXPECT_LT(seconds, 3.0f);
    EXPECT_GT(seconds, 1.0f);  // a run-up, not a jump
    // Once there it holds its speed and its lane.
    d.world.steps(100);
    EXPECT_NEAR(glm::length(d.body().velocity()), d.van->maxSpeed, 1.0f);
    EXPECT_NEAR(d.x(), -3, 0.05f);
}

TEST(VehicleTuning, CrossesToTheOtherLaneInUnderASecondWithTheFingerAtTheEdge) {
    Drive d(-3);
    d.world.steps(150);  // at full speed in the left lane
    d.world.finger->moveTo(kScreenWidth);
    float seconds = 0;
    while (d.x() < 3 && seconds < 2) {
        d.world.steps(1);
        seconds += kStep;
    }
    RecordProperty("laneCrossingSeconds", std::to_string(seconds));
    EXPECT_LT(seconds, 1.0f);
    EXPECT_GT(seconds, 0.2f);
}

TEST(VehicleTuning, HardLaneChangesRollSparkAndSkidButNeverTip) {
    // A player swinging from lane to lane at full speed: the finger at the edge toward the other
    // lane, then at the opposite edge to catch the van, then still in the middle.
    Drive d(-3);
    d.world.steps(150);
    float target = 3, maxRoll = 0, lowestUp = 1;
    int sparkSteps = 0, skidSteps = 0;
    for (int i = 0; i < 600; ++i) {
        if (i % 75 == 0 && i > 0) target = -target;
        const float err = target - d.x(), vx = d.body().velocity().x;
        float finger = kScreenWidth / 2.0f;
        if (std::abs(err) > 0.3f) {
            const bool toward = (err > 0) == (vx > 0);
            const bool catching = toward && std::abs(vx) * 0.25f >= std::abs(err);
            finger = (err > 0) != catching ? kScreenWidth : 0.0f;
        }
        d.world.finger->moveTo(finger);
        d.world.steps(1);
        maxRoll = std::max(maxRoll, std::abs(rollDegrees(d.body().rotation())));
        lowestUp = std::min(lowestUp, d.van->transform().up().y);
        sparkSteps += d.van->sparksLeft->isPlaying() || d.van->sparksRight->isPlaying();
        for (auto& wheel : d.van->wheels) skidSteps += wheel->trail->emitting();
        ASSERT_LT(std::abs(d.x()), 5.5f) << "left the road at step " << i;
    }
    RecordProperty("maxRollDegrees", std::to_string(maxRoll));
    RecordProperty("sparkSteps", sparkSteps);
    EXPECT_GT(maxRoll, d.van->maxTiltAngle);  // a visible roll, past the spark limit
    EXPECT_LT(maxRoll, 35.0f);
    EXPECT_GT(lowestUp, 0.8f);
    EXPECT_GT(sparkSteps, 10);
    EXPECT_LT(sparkSteps, 300);  // sparks on the hard swings, not all the time
    EXPECT_GT(skidSteps, 0);
}

TEST(VehicleTuning, GentleSteeringNeitherSkidsNorSparks) {
    Drive d(-3);
    d.world.steps(150);
    d.world.finger->moveTo(kScreenWidth * 0.6f);  // a tenth of the width right of the centre
    for (int i = 0; i < 60; ++i) {
        d.world.steps(1);
        EXPECT_FALSE(d.van->sparksLeft->isPlaying() || d.van->sparksRight->isPlaying());
        for (auto& wheel : d.van->wheels) EXPECT_FALSE(wheel->trail->emitting());
    }
    EXPECT_GT(d.x(), 0);  // it did steer
}

}  // namespace
