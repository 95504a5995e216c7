// The autopilot keeps to its own lane choices with people in its lane: peeps are trigger volumes it
// drives through, and a ramp is road it drives over.
#include <vector>

#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "engine/content/ContentLibrary.h"
#include "peeps/PeepManager.h"
#include "tests/game/VehicleFixture.h"

namespace {

using engine::Vec3;
using vehicletest::VehicleWorld;

/// The lane the bot steers for, frame by frame, with or without people ahead in its first lane.
std::vector<float> lanesOf(uint64_t seed, bool people) {
    VehicleWorld w(seed);
    w.addRoadPiece(-100, 800);
    PlayerController& van = w.addVan();
    auto& pilot = w.engine.input().setSource(std::make_unique<app::Autopilot>(seed));
    engine::GameObject& spawner = w.engine.buildObject("Peeps");
    PeepManager& peeps = spawner.addComponent<PeepManager>();
    peeps.peep = engine::TemplateRef("Peep");
    peeps.chancePole = 0;  // places nothing of its own: it lends the ramp its peep
    w.engine.finishBuild(spawner);
    w.steps(100);
    const float lane = pilot.targetLaneX();
    const float z = van.transform().position().z;
    if (people) {
        for (int i = 0; i < 6; ++i)
            w.content->instantiate("Peep", engine::Pose{Vec3(lane, 0, z + 40 + 2 * i), engine::identityRotation()});
        w.content->instantiate("Ramp", engine::Pose{Vec3(lane, 0, z + 70), engine::identityRotation()});
    }
    std::vector<float> lanes;
    for (int i = 0; i < 300; ++i) {
        w.steps(1);
        lanes.push_back(pilot.targetLaneX());
    }
    EXPECT_GT(van.transform().position().z, z + 70 + 60);  // well past the ramp's end
    return lanes;
}

TEST(PeepAutopilot, PeepsAndARampInItsLaneDoNotSendTheBotToTheOtherLane) {
    for (uint64_t seed : {2u, 3u}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(lanesOf(seed, true), lanesOf(seed, false));
    }
}

}  // namespace
