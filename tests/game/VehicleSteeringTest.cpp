// Steering: the value taken from the pointer's position, its forward-speed factor, and the label.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/game/VehicleFixture.h"

namespace {

using engine::Vec3;
using vehicletest::kScreenWidth;
using vehicletest::VehicleWorld;

TEST(VehicleSteering, TheValueFollowsThePointersPlaceOnTheScreen) {
    struct Case {
        float x;
        float steering;
    };
    // 540 pixels: the centre is 270, the quarter marks 135 and 405.
    const Case cases[] = {
        {270, 0},       {0, -0.5f},    {135, -0.5f}, {60, -0.5f}, {405, 0.5f},
        {540, 0.5f},    {480, 0.5f},   {202.5f, -0.25f},          {337.5f, 0.25f},
    };
    VehicleWorld w;
    w.addRoad();
    PlayerController& van = w.addVan();
    w.steps(2);
    w.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        w.finger->moveTo(c.x);
        w.steps(1);
        EXPECT_FLOAT_EQ(van.mousePos, c.x - kScreenWidth / 2);
        EXPECT_NEAR(van.sideMoveIndex, c.steering, 1e-6f);
    }
}

TEST(VehicleSteering, AnOddScreenIsHalvedByIntegerDivision) {
    VehicleWorld w;
    w.finger->setScreenWidth(541);
    w.addRoad();
    PlayerController& van = w.addVan();
    w.steps(2);
    w.start(270);  // 541 / 2 = 270: the pointer at 270 is the centre, not half a pixel left of it
    w.steps(1);
    EXPECT_EQ(van.mousePos, 0);
    EXPECT_EQ(van.sideMoveIndex, 0);
}

TEST(VehicleSteering, ReleasingThePointerZeroesTheValueAndTheLabelShowsIt) {
    VehicleWorld w;
    w.addRoad();
    PlayerController& van = w.addVan();
    auto& label = w.engine.createObject("SpeedLabel").addComponent<engine::Text>();
    van.speedText = &label;
    w.steps(2);
    w.start(0);
    w.steps(1);
    EXPECT_EQ(label.text(), "-0.5");
    w.finger->moveTo(202.5f);
    w.steps(1);
    EXPECT_EQ(label.text(), "-0.2");  // one decimal, rounded to nearest

    w.finger->release();
    w.steps(1);
    EXPECT_EQ(van.sideMoveIndex, 0);
    EXPECT_EQ(label.text(), "0.0");
}

TEST(VehicleSteering, TheSidewaysChangeGrowsWithForwardSpeedAndIsNoneStandingOrRollingBack) {
    // In the air nothing but the van's own steps touch its x velocity: one step of steering at the
    // right edge (0.5) adds 0.5 * sideForce * (forward speed / maxSpeed) on top of a damped 0.
    struct Case {
        float forward;
        float factor;
    };
    const Case cases[] = {{-5, 0}, {0, 0}, {20, 0.5f}, {40, 1}, {60, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forward);
        VehicleWorld w;
        PlayerController& van = w.addVanInTheAir();
        w.steps(1);
        w.start(kScreenWidth);
        van.rb->setVelocity(Vec3(0, 0, c.forward));
        van.lastHorizontalVelocity = 0;
        w.steps(1);
        EXPECT_FLOAT_EQ(van.turnSpeedMult, c.factor);
        EXPECT_NEAR(van.rb->velocity().x, 0.5f * van.sideForce * c.factor, 0.01f);
    }
}

TEST(VehicleSteering, TheHeadingYawIsTwiceTheSidewaysSpeed) {
    VehicleWorld w;
    PlayerController& van = w.addVanInTheAir();
    w.steps(1);
    w.start();
    w.finger->release();
    for (float sideways : {5.0f, -3.0f}) {
        SCOPED_TRACE(sideways);
        van.rb->setVelocity(Vec3(sideways, 0, 20));
        van.lastHorizontalVelocity = sideways;
        w.steps(1);
        float yaw = engine::toEuler(van.rb->rotation()).y;
        if (yaw > 180) yaw -= 360;
        // The step turns the body at once, before the world moves it.
        EXPECT_NEAR(van.rotationVector.y, 2 * sideways, 1e-4f);
        EXPECT_NEAR(yaw, 2 * sideways, 0.05f);
    }
}

}  // namespace
