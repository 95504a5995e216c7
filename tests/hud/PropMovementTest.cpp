// A prop moves and turns toward its target pose without overshooting, and jumps back to its start the
// frame it arrives; the arrival tolerance is at least 0.15.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "hud/PropMovementScript.h"

namespace {

using engine::Vec3;

// Each test builds a fresh engine with one prop, fills in the script's public fields, runs frames
// of a sixtieth of a second and reads the pose back from the transform. The fields and the
// starting pose are set before the first frame, because the start is recorded and the tolerance
// raised by the end of that frame. Moving and turning have separate switches, so a test turns on
// just the one it measures.
constexpr float kFrame = 1.0f / 60.0f;

// The members initialise in the order they are declared, and each needs the one above it: the
// engine creates the object, and the object creates the script. The two references point to things
// made through the engine member, so it has to stay first.
struct PropWorld {
    engine::Engine engine;
    engine::GameObject& obj = engine.createObject("Prop");
    PropMovementScript& prop = obj.addComponent<PropMovementScript>();
    Vec3 position() const { return obj.transform().position(); }
    Vec3 angles() const { return obj.transform().localEulerAngles(); }
    void frame() { engine.runFrame(kFrame); }
};

TEST(PropMovement, TheToleranceIsRaisedTo0_15AtTheFirstFrame) {
    struct Case {
        float authored, used;
    };
    const Case cases[] = {{0, 0.15f}, {-3, 0.15f}, {0.1f, 0.15f}, {0.15f, 0.15f}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        PropWorld w;
        w.prop.TrahsHold = c.authored;
        w.frame();
        EXPECT_EQ(w.prop.TrahsHold, c.used) << "authored " << c.authored;
    }
}

TEST(PropMovement, MovesInAStraightLineAtItsSpeedAndStartsOverOnArrival) {
    PropWorld w;
    w.obj.transform().setPosition(Vec3(1, 2, 3));
    w.prop.isMoving = true;
    w.prop.targetPosition = Vec3(1, 2, 13);  // 10 units ahead
    w.prop.speed = 6;
    // The first frame already takes a step as well as recording the start: 6 units a second for
    // 1/60 s is 0.1, so z goes from 3 to 3.1.
    w.frame();
    EXPECT_EQ(w.prop.startPosition, Vec3(1, 2, 3));
    EXPECT_NEAR(w.position().z, 3 + 6 * kFrame, 1e-4f);

    float furthest = 0;
    int arrivedAt = -1;
    // Counting starts at 1 because one frame has already run. The limit of 200 frames, about 3.3
    // s, ends the loop if the prop never arrives.
    for (int i = 1; i < 200 && arrivedAt < 0; ++i) {
        float before = w.position().z;
        w.frame();
        // The prop only moves toward larger z, so a drop in z can only be the jump back to the
        // start. That frame is kept out of the furthest point.
        if (w.position().z < before) arrivedAt = i;
        else furthest = w.position().z;
        EXPECT_EQ(w.position().x, 1);
        EXPECT_EQ(w.position().y, 2);
    }
    ASSERT_GT(arrivedAt, 0) << "never came back";
    EXPECT_EQ(w.position(), Vec3(1, 2, 3)) << "back at its start";
    EXPECT_LE(furthest, 13) << "no overshoot";
    // The last position before the jump was still outside the tolerance and at most one step short
    // of it: 13 - 0.15 - 0.1 = 12.75.
    EXPECT_GE(furthest, 13 - 0.15f - 6 * kFrame);
    // 10 units at 6 units a second: the frame that comes within the tolerance, about 1.65 s in.
    EXPECT_NEAR(arrivedAt * kFrame, (10 - 0.15f) / 6, 2 * kFrame);
}

TEST(PropMovement, APropWhoseStartIsWithinTheToleranceStandsStill) {
    PropWorld w;
    w.obj.transform().setPosition(Vec3(0, 5, 0));
    w.prop.isMoving = true;
    w.prop.targetPosition = Vec3(0.1f, 5, -0.12f);
    w.prop.speed = 50;
    for (int i = 0; i < 30; ++i) {
        w.frame();
        EXPECT_EQ(w.position(), Vec3(0, 5, 0));
    }
}

TEST(PropMovement, TurnsItsAnglesOneDegreeAFrameAlongTheirDirectionAndStartsOver) {
    // The sails of a windmill: a quarter turn about z, seamless for four blades.
    PropWorld w;
    w.prop.isRotating = true;
    w.prop.targetRotation = Vec3(0, 0, 90);
    w.prop.speedRotation = 1;
    // The loop stops at 89 because 90 is never seen: the frame that reaches the target also puts
    // the angles back to the start.
    for (int i = 1; i <= 89; ++i) {
        w.frame();
        ASSERT_NEAR(w.angles().z, static_cast<float>(i), 1e-3f) << "frame " << i;
        ASSERT_NEAR(w.angles().x, 0, 1e-3f);
    }
    w.frame();  // lands on 90: arrived, back to the start
    EXPECT_NEAR(w.angles().z, 0, 1e-3f);
    w.frame();
    EXPECT_NEAR(w.angles().z, 1, 1e-3f);
}

TEST(PropMovement, TheAnglesDirectionTurnsAtMostSpeedRotationASecond) {
    PropWorld w;
    w.obj.transform().setLocalEulerAngles(Vec3(0, 60, 0));
    w.prop.isRotating = true;
    // The Euler angles are treated as a vector. (0, 60, 0) and (60, 0, 0) are equally long and at
    // right angles, so only the direction has to change.
    w.prop.targetRotation = Vec3(60, 0, 0);
    w.prop.speedRotation = 0.5f;  // radians a second; the turn is 90 degrees
    for (int i = 0; i < 60; ++i) w.frame();
    Vec3 a = w.angles();
    // The dot product of two unit vectors is the cosine of the angle between them, which gives the
    // turn away from the starting y direction. Sixty frames at 0.5 radians a second make 0.5, well
    // short of the full 1.57.
    float turned = std::acos(glm::dot(glm::normalize(a), Vec3(0, 1, 0)));
    EXPECT_NEAR(turned, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(a), 60, 0.05f) << "the length stays when the target is as long";
}

TEST(PropMovement, AStillPropStaysWhereItIs) {
    PropWorld w;
    w.obj.transform().setPosition(Vec3(4, 0, 0));
    w.obj.transform().setLocalEulerAngles(Vec3(0, 30, 0));
    // Targets and speeds are all set while isMoving and isRotating keep their defaults, which
    // shows that the switches decide and not the targets.
    w.prop.targetPosition = Vec3(0, 0, 100);
    w.prop.targetRotation = Vec3(0, 200, 0);
    w.prop.speed = 10;
    w.prop.speedRotation = 3;
    for (int i = 0; i < 20; ++i) w.frame();
    EXPECT_EQ(w.position(), Vec3(4, 0, 0));
    EXPECT_NEAR(w.angles().y, 30, 1e-3f);
}

}  // namespace
