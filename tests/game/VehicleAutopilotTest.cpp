// The autopilot's finger: the first press, lane keeping, the look-ahead, the same finger for the same
// seed, and the end of its level.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "engine/physics/BoxCollider.h"
#include "road/RoadGeneratorDynamic.h"
#include "tests/game/VehicleFixture.h"

namespace {

using engine::Vec3;
using vehicletest::VehicleWorld;

struct PilotedVan {
    explicit PilotedVan(uint64_t seed) : world(seed) {
        world.addRoadPiece(-100, 600);
        van = &world.addVan();
        pilot = &world.engine.input().setSource(std::make_unique<app::Autopilot>(seed));
    }
    float x() const { return van->transform().position().x; }

    VehicleWorld world;
    PlayerController* van = nullptr;
    app::Autopilot* pilot = nullptr;
};

TEST(VehicleAutopilot, PressesOnceAfterAMomentThenHoldsTheFingerDown) {
    PilotedVan p(5);
    for (int i = 0; i < app::Autopilot::kPressDelayFrames - 2; ++i) {
        p.world.steps(1);
        ASSERT_FALSE(p.world.engine.input().held());
    }
    int presses = 0;
    for (int i = 0; i < 200; ++i) {
        p.world.steps(1);
        presses += p.world.engine.input().pressedThisFrame();
        if (presses > 0) {
            EXPECT_TRUE(p.world.engine.input().held());
        }
        const float pointer = p.world.engine.input().pointerX();
        EXPECT_GE(pointer, 0);
        EXPECT_LE(pointer, p.pilot->screenWidth());
    }
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(p.van->move);
    EXPECT_EQ(p.pilot->screenWidth(), 540);
}

TEST(VehicleAutopilot, KeepsToItsLaneOnAnEmptyRoad) {
    PilotedVan p(11);
    p.world.steps(250);  // started and up to speed
    const float lane = p.pilot->targetLaneX();
    EXPECT_NEAR(std::abs(lane), app::Autopilot::kLaneX, 1e-6f);
    EXPECT_NEAR(p.x(), lane, 0.5f);
    EXPECT_GT(p.van->rb->velocity().z, 30);
}

TEST(VehicleAutopilot, TheSameSeedGivesTheSameFinger) {
    auto fingerOf = [](uint64_t seed) {
        PilotedVan p(seed);
        std::vector<float> xs;
        for (int i = 0; i < 600; ++i) {
            p.world.steps(1);
            xs.push_back(p.world.engine.input().pointerX());
        }
        return xs;
    };
    EXPECT_EQ(fingerOf(21), fingerOf(21));
}

TEST(VehicleAutopilot, ChangesLaneAwayFromSomethingSolidAhead) {
    // The same seed with and without a parked box in the van's lane 60 units ahead: only the box
    // sends it to the other lane. Seeds 2 and 8 keep their lane over this stretch of clear road, one
    // in the right lane and one in the left.
    for (uint64_t seed : {2u, 8u}) {
        for (bool blocked : {false, true}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << (blocked ? ", blocked" : ", clear"));
            PilotedVan p(seed);
            p.world.steps(200);
            const float lane = p.pilot->targetLaneX();
            ASSERT_NEAR(p.x(), lane, 0.5f);
            const float boxZ = p.van->transform().position().z + 60;
            if (blocked) {
                engine::GameObject& box = p.world.engine.buildObject("Obstacle");
                box.transform().setPosition(Vec3(lane, 1, boxZ));
                box.addComponent<engine::BoxCollider>().setSize(Vec3(2, 2, 2));
                p.world.engine.finishBuild(box);
            }
            while (p.van->transform().position().z < boxZ) p.world.steps(1);
            const float expected = blocked ? -lane : lane;
            EXPECT_NEAR(p.x(), expected, 1.0f);
            EXPECT_NEAR(p.pilot->targetLaneX(), expected, 1e-6f);
        }
    }
}

TEST(VehicleAutopilot, ItsLevelEndsOnceTheVanReachesThePlacedStore) {
    PilotedVan p(4);
    engine::GameObject& roadObject = p.world.engine.buildObject("RoadGenerator");
    auto& road = roadObject.addComponent<RoadGeneratorDynamic>();
    road.setEnabled(false);  // registered in the hub, lays nothing
    p.world.engine.finishBuild(roadObject);
    road.newSpawnPos = Vec3(0, 0, 80);

    p.world.steps(100);
    EXPECT_FALSE(p.pilot->levelFinished());
    p.world.hub->storeSpawned = true;
    EXPECT_FALSE(p.pilot->levelFinished());  // not there yet
    while (p.van->transform().position().z < 80) p.world.steps(1);
    EXPECT_TRUE(p.pilot->levelFinished());
}

}  // namespace
