// Wheels: curb dust timing, skid marks, and the road contact reported by RoadDetector.
#include <gtest/gtest.h>

#include "engine/physics/SphereCollider.h"
#include "tests/game/VehicleFixture.h"

namespace {

using engine::Vec3;
using vehicletest::VehicleWorld;

constexpr float kCurb = 6;

/// A wheel on its own (no physics): its road contact and position are set by the test.
struct LoneWheel {
    explicit LoneWheel(VehicleWorld& w, bool loopingDust = true) {
        engine::GameObject& obj = w.engine.buildObject("Wheel");
        obj.setTag("Wheel");
        trail = &obj.addComponent<engine::TrailRenderer>();
        trail->setEmitting(false);
        engine::GameObject& dustObj = w.engine.buildObject("Dust", &obj.transform());
        dust = &dustObj.addComponent<engine::ParticleEffect>();
        dust->preset = engine::AssetRef<engine::ParticlePreset>("Dust");
        dust->playOnAwake = false;
        dust->looping = loopingDust;
        dust->duration = 0.3f;
        wheel = &obj.addComponent<Wheel>();
        wheel->trail = trail;
        wheel->dust = dust;
        wheel->curbStartX = kCurb;
        wheel->isTouchingRoad = true;
        w.engine.finishBuild(obj);
    }
    void moveTo(float x) { wheel->transform().setPosition(Vec3(x, 0.4f, 0)); }

    Wheel* wheel = nullptr;
    engine::TrailRenderer* trail = nullptr;
    engine::ParticleEffect* dust = nullptr;
};

TEST(VehicleWheelCurb, TheCurbZoneBeginsStrictlyBeyondCurbStartX) {
    struct Case {
        float x;
        bool dust;
    };
    const Case cases[] = {{0, false}, {kCurb, false}, {-kCurb, false}, {kCurb + 0.01f, true}, {-kCurb - 0.01f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        VehicleWorld w;
        LoneWheel lone(w);
        lone.moveTo(c.x);
        w.steps(1);
        EXPECT_EQ(lone.wheel->onCurb, c.dust);
        EXPECT_EQ(lone.dust->isPlaying(), c.dust);
        EXPECT_FLOAT_EQ(lone.wheel->curbTimer, c.dust ? lone.wheel->dustStayTimer : 0.0f);
    }
}

TEST(VehicleWheelCurb, TheDustStaysForDustStayTimerInScaledTimeAfterLeavingTheCurb) {
    VehicleWorld w;
    LoneWheel lone(w);
    lone.moveTo(kCurb + 1);
    w.steps(1);
    ASSERT_TRUE(lone.dust->isPlaying());

    // Back between the curbs in slow motion: 0.1 s frames count 0.05 s each.
    lone.moveTo(0);
    w.engine.time().setTimeScale(0.5f);
    for (int i = 0; i < 19; ++i) w.engine.runFrame(0.1f);  // 0.95 s of game time, 1.9 s of real time
    EXPECT_TRUE(lone.wheel->onCurb);
    EXPECT_TRUE(lone.dust->isPlaying());
    EXPECT_NEAR(lone.wheel->curbTimer, 0.05f, 1e-4f);

    // A stopped clock holds the countdown.
    w.engine.time().setTimeScale(0);
    for (int i = 0; i < 10; ++i) w.engine.runFrame(0.1f);
    EXPECT_NEAR(lone.wheel->curbTimer, 0.05f, 1e-4f);
    EXPECT_TRUE(lone.dust->isPlaying());

    w.engine.time().setTimeScale(0.5f);
    w.engine.runFrame(0.1f);  // the countdown reaches 0
    w.engine.runFrame(0.1f);  // and the dust stops
    EXPECT_FALSE(lone.wheel->onCurb);
    EXPECT_FALSE(lone.dust->isPlaying());
}

TEST(VehicleWheelCurb, LeavingTheRoadStopsTheDustInTheSameFrame) {
    VehicleWorld w;
    LoneWheel lone(w);
    lone.moveTo(-kCurb - 1);
    w.steps(1);
    ASSERT_TRUE(lone.dust->isPlaying());

    lone.wheel->isTouchingRoad = false;
    w.steps(1);
    EXPECT_FALSE(lone.dust->isPlaying());
    EXPECT_FALSE(lone.wheel->onCurb);
    // The countdown keeps its value; back on the road between the curbs it runs out without dust.
    EXPECT_FLOAT_EQ(lone.wheel->curbTimer, lone.wheel->dustStayTimer);
    lone.wheel->isTouchingRoad = true;
    lone.moveTo(0);
    w.steps(10);
    EXPECT_NEAR(lone.wheel->curbTimer, lone.wheel->dustStayTimer - 10 * vehicletest::kStep, 1e-4f);
    EXPECT_FALSE(lone.dust->isPlaying());
    EXPECT_FALSE(lone.wheel->onCurb);
}

TEST(VehicleWheelCurb, ReenteringTheCurbRestartsTheCountdownButNotTheEffect) {
    // A one-shot dust effect: it plays for a known time after each play(), so a second play() would
    // show as a longer run.
    VehicleWorld w;
    LoneWheel lone(w, /*loopingDust=*/false);
    const float playsFor = lone.dust->effectiveDuration() + lone.dust->maxParticleLifetime();
    ASSERT_GT(playsFor, 0.4f);

    lone.moveTo(kCurb + 1);
    w.steps(1);  // dust starts
    lone.moveTo(0);
    w.steps(10);  // 0.2 s between the curbs
    ASSERT_TRUE(lone.dust->isPlaying());
    ASSERT_LT(lone.wheel->curbTimer, lone.wheel->dustStayTimer);

    lone.moveTo(kCurb + 1);
    w.steps(1);
    EXPECT_FLOAT_EQ(lone.wheel->curbTimer, lone.wheel->dustStayTimer);
    EXPECT_TRUE(lone.wheel->onCurb);

    // Still on the curb: the effect ends when the first play() runs out, not 0.2 s later.
    const int framesLeft = static_cast<int>((playsFor - 0.22f) / vehicletest::kStep) + 2;
    w.steps(framesLeft);
    EXPECT_FALSE(lone.dust->isPlaying());
    EXPECT_TRUE(lone.wheel->onCurb);
}

TEST(VehicleWheelSkids, SkidMarksStartOnlyOnTheRoadAndStopAnywhere) {
    VehicleWorld w;
    LoneWheel lone(w);
    lone.wheel->isTouchingRoad = false;
    lone.wheel->EmitSkids();
    EXPECT_FALSE(lone.trail->emitting());

    lone.wheel->isTouchingRoad = true;
    lone.wheel->EmitSkids();
    EXPECT_TRUE(lone.trail->emitting());

    lone.wheel->isTouchingRoad = false;
    lone.wheel->StopSkids();
    EXPECT_FALSE(lone.trail->emitting());
}

/// A lone wheel with physics: a small dynamic ball that carries a Wheel, tagged as the test says.
Wheel& addRollingWheel(VehicleWorld& w, const Vec3& position, const std::string& tag) {
    engine::GameObject& obj = w.engine.buildObject("Ball " + tag);
    obj.setTag(tag);
    obj.transform().setPosition(position);
    obj.addComponent<engine::Rigidbody>().setMass(20);
    auto& sphere = obj.addComponent<engine::SphereCollider>();
    sphere.setRadius(0.4f);
    sphere.setFriction(0);
    Wheel& wheel = obj.addComponent<Wheel>();
    w.engine.finishBuild(obj);
    return wheel;
}

TEST(VehicleRoadContact, AWheelTouchingARoadColliderIsOnTheRoadUntilItLeavesIt) {
    VehicleWorld w;
    w.addRoadPiece(-10, 20);
    Wheel& wheel = addRollingWheel(w, Vec3(0, 1.5f, 0), "Wheel");
    Wheel& untagged = addRollingWheel(w, Vec3(3, 1.5f, 0), "Untagged");
    w.steps(5);
    EXPECT_FALSE(wheel.isTouchingRoad);  // still falling
    w.steps(40);
    EXPECT_TRUE(wheel.isTouchingRoad);
    EXPECT_FALSE(untagged.isTouchingRoad);  // only colliders tagged "Wheel" count

    wheel.getComponent<engine::Rigidbody>()->setVelocity(Vec3(0, 8, 0));
    w.steps(3);
    EXPECT_FALSE(wheel.isTouchingRoad);
}

TEST(VehicleRoadContact, AWheelPassingFromOneRoadColliderToTheNextStaysOnTheRoad) {
    // Two road pieces end to end. Sliding across the seam the ball touches the second before it
    // leaves the first: leaving the first does not take it off the road.
    VehicleWorld w;
    w.addRoadPiece(-10, 10, vehicletest::kRoadWidth, "First");
    w.addRoadPiece(0, 10, vehicletest::kRoadWidth, "Second");
    Wheel& wheel = addRollingWheel(w, Vec3(0, 0.4f, -2), "Wheel");
    auto* body = wheel.getComponent<engine::Rigidbody>();
    w.steps(10);
    ASSERT_TRUE(wheel.isTouchingRoad);

    int offTheRoad = 0;
    for (int i = 0; i < 100 && body->position().z < 3; ++i) {
        engine::Vec3 v = body->velocity();
        body->setVelocity(Vec3(0, v.y, 2));  // 4 cm per step: the touches begin and end in different steps
        w.steps(1);
        offTheRoad += !wheel.isTouchingRoad;
    }
    EXPECT_EQ(offTheRoad, 0);
    EXPECT_TRUE(wheel.isTouchingRoad);
    EXPECT_GT(body->position().z, 1.0f);
    EXPECT_NEAR(body->position().y, 0.4f, 0.05f);  // resting on the second piece all along
}

TEST(VehicleRoadContact, ARoadThatGoesAwayWhileTouchedNoLongerHoldsTheWheel) {
    // A ball resting across the seam touches both pieces. The first is switched off under it, which
    // reports nothing; when the ball then leaves the second, it is off the road.
    VehicleWorld w;
    engine::GameObject& first = w.addRoadPiece(-10, 10, vehicletest::kRoadWidth, "First");
    w.addRoadPiece(0, 10, vehicletest::kRoadWidth, "Second");
    Wheel& wheel = addRollingWheel(w, Vec3(0, 0.4f, 0), "Wheel");
    w.steps(10);
    ASSERT_TRUE(wheel.isTouchingRoad);

    first.setActive(false);
    w.steps(2);
    EXPECT_TRUE(wheel.isTouchingRoad);  // still on the second piece
    wheel.getComponent<engine::Rigidbody>()->setVelocity(Vec3(0, 8, 0));
    w.steps(3);
    EXPECT_FALSE(wheel.isTouchingRoad);
}

TEST(VehicleRoadContact, EveryWheelOfTheVanStaysOnTheRoadAtEverySeam) {
    // The van driving straight down the game's own road segments: at every step of every seam crossing
    // all four wheels are on the road. Slower runs land steps closer together, so between them every
    // place of the join is stepped on.
    struct Case {
        float laneX;
        float speed;  // the van's maxSpeed for the run
        int seams;
    };
    const Case cases[] = {{-3, 40, 60}, {3, 13, 20}, {0, 27, 30}, {5, 4.5f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lane " << c.laneX << ", speed " << c.speed);
        VehicleWorld w;
        w.addRoadSegments(-60, c.seams + 6);
        PlayerController& van = w.addVan(Vec3(c.laneX, 0, 0));
        van.maxSpeed = c.speed;
        w.steps(5);
        for (auto& wheel : van.wheels) ASSERT_TRUE(wheel->isTouchingRoad);
        w.start();
        const float lastSeam = -70 + vehicletest::kSegmentLength * static_cast<float>(c.seams + 3);
        int offTheRoad = 0, steps = 0;
        float firstOffAtZ = 0;
        while (van.transform().position().z < lastSeam && steps < 20000) {
            w.steps(1);
            ++steps;
            for (auto& wheel : van.wheels)
                if (!wheel->isTouchingRoad && offTheRoad++ == 0) firstOffAtZ = van.transform().position().z;
        }
        EXPECT_GE(van.transform().position().z, lastSeam);
        EXPECT_EQ(offTheRoad, 0) << "first off the road at z = " << firstOffAtZ;
        EXPECT_NEAR(van.transform().position().x, c.laneX, 0.05f);  // straight ahead: no wheel lifted by a roll
    }
}

}  // namespace
