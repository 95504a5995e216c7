// Driving: the drive and its wheel factor, the speed limit, skids, the roll with its sparks, extra
// gravity and the angular drag that follows wheel contact.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/game/VehicleFixture.h"

namespace {

using engine::Vec3;
using vehicletest::kScreenWidth;
using vehicletest::kStep;
using vehicletest::VehicleWorld;

/// The van on the road, started, its finger up, rolling at `velocity`.
PlayerController& rollingOnTheRoad(VehicleWorld& w, const Vec3& velocity) {
    w.addRoad();
    PlayerController& van = w.addVan();
    w.steps(3);
    w.start();
    w.finger->release();
    w.steps(2);
    van.rb->setVelocity(velocity);
    van.lastHorizontalVelocity = velocity.x;
    return van;
}

TEST(VehicleDrive, NoDriveAtOrAboveMaxSpeedWhileDampingAndSteeringGoOn) {
    struct Case {
        float forward;
        bool driven;
    };
    for (const Case c : {Case{39, true}, Case{40, false}, Case{45, false}}) {
        SCOPED_TRACE(c.forward);
        VehicleWorld w;
        PlayerController& van = rollingOnTheRoad(w, Vec3(0, 0, c.forward));
        for (auto& wheel : van.wheels) ASSERT_TRUE(wheel->isTouchingRoad);
        w.finger->press(kScreenWidth);
        w.steps(1);
        const Vec3 v = van.rb->velocity();
        // Full drive on four wheels: acceleration * 4 per second, less a hair of drag.
        if (c.driven)
            EXPECT_NEAR(v.z - c.forward, van.acceleration * 4 * kStep, 0.05f);
        else
            EXPECT_LT(v.z, c.forward);
        // Steering at the right edge, scaled by the forward speed up to maxSpeed.
        EXPECT_NEAR(v.x, 0.5f * van.sideForce * std::min(1.0f, c.forward / van.maxSpeed), 0.02f);
    }
}

TEST(VehicleDrive, TheDriveScalesWithTheWheelsOnTheRoadUnlessTheVanSlidesSidewaysFast) {
    // In the air the wheels' road flags are whatever the test sets (nothing reports contacts).
    struct Case {
        int onRoad;
        float sideways;
        float drive;  // forward velocity change of one step, per unit of `acceleration`
    };
    const Case cases[] = {
        {4, 0, 4 * kStep}, {2, 0, 2 * kStep}, {0, 0, 0},
        {0, 26, 0},        // just below two thirds of maxSpeed sideways: the scaled factor, 0 here
        {0, 27, kStep},    // at or past two thirds: the bare acceleration, wheels or not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.onRoad << " wheels, sideways " << c.sideways);
        VehicleWorld w;
        PlayerController& van = w.addVanInTheAir();
        w.steps(1);
        w.start();
        w.finger->release();
        for (size_t i = 0; i < van.wheels.size(); ++i) van.wheels[i]->isTouchingRoad = static_cast<int>(i) < c.onRoad;
        van.rb->setVelocity(Vec3(c.sideways, 0, 5));
        van.lastHorizontalVelocity = c.sideways;
        van.rb->setRotation(engine::identityRotation());
        w.steps(1);
        EXPECT_NEAR(van.rb->velocity().z - 5, van.acceleration * c.drive, 0.01f);
    }
}

TEST(VehicleDrive, ASidewaysChangeAboveTwoSkidsAndBrakes) {
    struct Case {
        float lastSideways;  // the x velocity left by the previous step; the body moves at 3 now
        bool skids;
    };
    for (const Case c : {Case{1.0f, false}, Case{0.99f, true}, Case{5.0f, false}, Case{5.01f, true}}) {
        SCOPED_TRACE(c.lastSideways);
        VehicleWorld w;
        PlayerController& van = rollingOnTheRoad(w, Vec3(3, 0, 20));
        auto& probe = w.addProbe(van);
        w.steps(1);  // the probe's first frame
        van.rb->setVelocity(Vec3(3, 0, 20));
        van.lastHorizontalVelocity = c.lastSideways;
        probe.velocities.clear();
        w.steps(1);
        ASSERT_EQ(probe.velocities.size(), 1u);
        const Vec3 set = probe.velocities[0];  // what the van's step left on the body
        EXPECT_NEAR(van.deltaHorizontalVelocity, std::abs(c.lastSideways - 3), 1e-5f);
        EXPECT_FLOAT_EQ(set.z, c.skids ? 20 * van.brakesDamping : 20);
        EXPECT_FLOAT_EQ(set.x, 3 * van.sideDamping);
        EXPECT_FLOAT_EQ(van.lastHorizontalVelocity, set.x);
        for (auto& wheel : van.wheels) EXPECT_EQ(wheel->trail->emitting(), c.skids);
    }
}

TEST(VehicleDrive, ExtraGravityPullsOnlyWhileDriving) {
    for (bool driving : {false, true}) {
        SCOPED_TRACE(driving);
        VehicleWorld w;
        PlayerController& van = w.addVanInTheAir();
        w.steps(1);
        if (driving) w.start();
        w.finger->release();
        van.rb->setVelocity(Vec3(0, 0, 0));
        w.steps(1);
        const float g = w.engine.subsystem<engine::PhysicsWorld>()->gravity().y;
        const float pull = driving ? 1 + van.additionalGravityMult : 1;
        EXPECT_NEAR(van.rb->velocity().y, g * pull * kStep, 0.01f);
    }
}

TEST(VehicleDrive, AngularDragFollowsTheWheelsWhateverTheVanIsDoing) {
    struct Case {
        const char* name;
        bool onRoad;
        bool started;
        bool crashed;
        float drag;
        bool sparks;  // still playing after the step
    };
    const Case cases[] = {
        {"waiting on the road", true, false, false, 1.5f, true},
        {"driving on the road", true, true, false, 1.5f, false},  // within the roll limit: put out
        {"crashed on the road", true, true, true, 1.5f, true},
        {"waiting in the air", false, false, false, 5, false},
        {"crashed in the air", false, true, true, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleWorld w;
        if (c.onRoad) w.addRoad();
        PlayerController& van = c.onRoad ? w.addVan() : w.addVanInTheAir();
        w.steps(3);
        if (c.started) w.start();
        van.crashed = c.crashed;
        van.sparksLeft->play();
        van.sparksRight->play();
        van.rb->setAngularDrag(0.05f);
        w.steps(1);
        EXPECT_FLOAT_EQ(van.rb->angularDrag(), c.drag);
        EXPECT_EQ(van.sparksLeft->isPlaying(), c.sparks);
        EXPECT_EQ(van.sparksRight->isPlaying(), c.sparks);
    }
}

/// The van in the air with every wheel flagged on the road (nothing reports contacts up there),
/// started, rolled by `rollDegrees` and spinning about its forward axis at `rollRate`.
PlayerController& rolled(VehicleWorld& w, float rollDegrees, float rollRate, float fingerX) {
    PlayerController& van = w.addVanInTheAir();
    w.steps(1);
    w.start(fingerX);
    for (auto& wheel : van.wheels) wheel->isTouchingRoad = true;
    van.rb->setVelocity(Vec3(0, 0, 30));
    van.lastHorizontalVelocity = 0;
    van.rb->setRotation(engine::fromEuler(Vec3(0, 0, rollDegrees)));
    van.rb->setAngularVelocity(Vec3(0, 0, rollRate));
    return van;
}

TEST(VehicleRoll, PastTheLimitSteeringIntoTheRollStopsItAndThrowsSparksOnThatSide) {
    struct Case {
        float roll;        // degrees, positive: right side up
        float fingerX;
        bool rollStops;
        bool left, right;  // sparks
    };
    const Case cases[] = {
        {25, kScreenWidth, true, false, true},   // rolled right, steering right
        {25, 0, false, true, false},             // rolled right, steering left: no stop, left sparks
        {-25, 0, true, true, false},             // rolled left, steering left
        {-25, kScreenWidth, false, false, true},
        {25, kScreenWidth / 2.0f, false, false, false},  // no steering: no sparks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "roll " << c.roll << ", finger " << c.fingerX);
        VehicleWorld w;
        PlayerController& van = rolled(w, c.roll, 1.0f, c.fingerX);
        w.steps(1);
        EXPECT_EQ(van.sparksLeft->isPlaying(), c.left);
        EXPECT_EQ(van.sparksRight->isPlaying(), c.right);
        // The roll rate the step left on the body (the yaw damping stores it).
        EXPECT_FLOAT_EQ(van.angularDampVector.z, c.rollStops ? 0.0f : 1.0f);
    }
}

TEST(VehicleRoll, WithinTheLimitTheRollKickIsClampedAndTheSparksGoOut) {
    VehicleWorld w;
    PlayerController& van = rolled(w, 5, 0, kScreenWidth);
    van.deltaHorizontalVelocity = 2;  // full roll factor from the last step's sideways change
    van.sparksRight->play();
    w.steps(1);
    EXPECT_FLOAT_EQ(van.deltaLerp, 1);
    EXPECT_FALSE(van.sparksRight->isPlaying());
    // The wanted kick, forward * 20 * 0.5 * 1 = 10 rad/s, is clamped to maxTiltMagnitude.
    EXPECT_NEAR(van.rb->angularVelocity().z, van.maxTiltMagnitude, 0.05f);
}

}  // namespace
