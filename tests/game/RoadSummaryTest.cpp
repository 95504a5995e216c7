// The game's figures in the run summary, read from a small level.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/physics/Rigidbody.h"
#include "game/RunSummary.h"
#include "road/EnvironmentManager.h"
#include "road/RoadGeneratorDynamic.h"
#include "tests/game/RoadWorld.h"

namespace {

using Json = nlohmann::json;
using roadtest::RoadWorld;

TEST(RunSummary, ReportsTheHubTheVehicleTheRoadAndTheScenery) {
    RoadWorld w;
    w.vehicle->setPosition({1, 2, -300});  // far behind: the scenery managers place only their fill
    RoadGeneratorDynamic& road = w.add<RoadGeneratorDynamic>("RoadGenerator", {0, 0, 100}, [](RoadGeneratorDynamic& g) {
        g.initialSpawnCount = 3;
        g.roadOffset = 20;
        g.roadPrefab = engine::TemplateRef("Segment");
        g.storePrefab = engine::TemplateRef("Store");
        g.storeSpawnDistance = 1000;
        g.spawnDistance = 0;
    });
    for (float z : {20.0f, 40.0f})  // two managers, two holders: 4 and 8 slots, both sides each
        w.add<EnvironmentManager>("Scenery", {0, 0, z}, [](EnvironmentManager& m) {
            m.prefabs = {engine::TemplateRef("Tree")};
            m.chance = 100;
        });
    // The next lines take child 0 of the road and the first holder without checking that they
    // exist, so the managers get their frame first.
    w.frame();
    // Of the 3 pieces laid at the start, this one goes back to the pool, giving the 2 active and 1
    // pooled expected below.
    road.DeSpawn(road.transform().child(0)->gameObject());
    engine::Transform* firstPiece = w.roots("EnviroHolder")[0]->transform().child(0);
    // No frame runs between this call and reading the figures, so the scenery count has to drop
    // the piece as soon as it is marked for destruction.
    w.engine.destroy(firstPiece->gameObject());
    w.hub->cash = 12;
    w.hub->storeSpawned = true;
    auto& body = w.vehicle->gameObject().addComponent<engine::Rigidbody>();
    // The speed reported is the length of this vector: the square root of 9 + 16 is 5.
    body.setVelocity({3, 0, 4});

    Json s = Json::object();
    game::addGameFigures(w.engine, s);
    EXPECT_EQ(s["scene"], w.engine.activeSceneIndex());
    EXPECT_EQ(s["currentLevel"], 0);  // no level manager in this level
    EXPECT_EQ(s["levelsPlayed"], 0);
    EXPECT_EQ(s["cash"], 12);
    EXPECT_EQ(s["storeSpawned"], true);
    EXPECT_EQ(s["vehicle"]["x"], 1);
    EXPECT_EQ(s["vehicle"]["y"], 2);
    EXPECT_EQ(s["vehicle"]["z"], -300);
    EXPECT_NEAR(s["vehicle"]["speed"].get<double>(), 5, 1e-5);
    EXPECT_EQ(s["segmentsActive"], 2);
    EXPECT_EQ(s["segmentsPooled"], 1);
    // Slots times both sides for each manager, less one: 8 + 16 - 1 = 23.
    EXPECT_EQ(s["sceneryAlive"], 4 * 2 + 8 * 2 - 1);  // the destroyed piece no longer counts
}

// With no hub, road or scenery in the engine, the figures still have to be written, as zeros and
// false.
TEST(RunSummary, AnEmptySceneHasZerosAndNoVehicle) {
    engine::Engine e;
    Json s = Json::object();
    game::addGameFigures(e, s);
    EXPECT_TRUE(s["vehicle"].is_null());
    EXPECT_EQ(s["segmentsActive"], 0);
    EXPECT_EQ(s["sceneryAlive"], 0);
    EXPECT_EQ(s["cash"], 0);
    EXPECT_EQ(s["storeSpawned"], false);
    // A count left out would read as null, which does not equal 0, so this also proves that each
    // key was written.
    for (const char* count : {"peepsAlive", "peepRows", "polesPlaced", "rampPeeps"}) EXPECT_EQ(s[count], 0) << count;
}

}  // namespace
