// The traffic's figures in the run summary: the cars alive and what the traffic did, zero without a
// traffic manager.
#include <gtest/gtest.h>

#include "game/RunSummary.h"
#include "tests/game/TrafficWorld.h"

namespace {

using engine::Json;
using engine::Vec3;
using traffictest::TrafficWorld;

TEST(TrafficSummary, CountsTheCarsAndWhatTheyDid) {
    TrafficWorld w;
    w.variant("Rival", R"({"prefab": ["Rival"], "destroyable": true, "chance": 100, "minSpeed": 10, "maxSpeed": 12})");
    w.variant("Plain", R"({"prefab": ["Sedan"], "chance": 100, "minSpeed": 10, "maxSpeed": 12})");
    TrafficManager& m = w.manager([](TrafficManager& t) {
        t.offset = 0;
        t.carVariants = {engine::AssetRef<CarSO>("Rival"), engine::AssetRef<CarSO>("Plain")};
    });
    w.frame();
    m.rivalAvailable = true;
    m.spawnVector = Vec3(0, 0, 300);
    m.SpawnNewTraffic();  // a rival and a plain car
    m.spawnVector = Vec3(0, 0, 500);
    m.SpawnNewTraffic();  // two plain cars
    m.traffic[0]->Explode();
    m.traffic[1]->FinishTurn();
    m.traffic[1]->FinishTurn();  // a second collider of the same car: one turn
    w.frame();

    Json s = Json::object();
    game::addGameFigures(w.engine, s);
    EXPECT_EQ(s["carsAlive"], 3);
    EXPECT_EQ(s["carsSpawned"], 4);
    EXPECT_EQ(s["rivalsSpawned"], 1);
    EXPECT_EQ(s["explosions"], 1);
    EXPECT_EQ(s["turns"], 1);
    EXPECT_EQ(s["laneChanges"], 0);
}

TEST(TrafficSummary, ReadsZeroWithoutATrafficManager) {
    TrafficWorld w;
    w.frame();
    Json s = Json::object();
    game::addGameFigures(w.engine, s);
    for (const char* key : {"carsAlive", "carsSpawned", "rivalsSpawned", "laneChanges", "turns", "explosions"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(s.contains(key));
        EXPECT_EQ(s[key], 0);
    }
}

}  // namespace
