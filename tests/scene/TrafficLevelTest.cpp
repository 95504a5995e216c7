// The real levels with their traffic, played by the autopilot over ten seeds each: every level's cars
// brake, change lanes and turn off at its side roads, rivals explode, the traffic grows denser from
// level to level, and the autopilot reaches the store without touching a car in nine runs of ten.
#include <gtest/gtest.h>

#include "app/CarContacts.h"
#include "tests/scene/HeadlessGame.h"
#include "traffic/TrafficManager.h"

namespace {

using scenetest::HeadlessGame;

constexpr int kSeeds = 10;
constexpr int kLevelFrameCap = 60 * 120;

struct LevelTotals {
    int clean = 0;      // runs that reached the store without touching a car
    int reached = 0;
    TrafficManager::Counts counts;
    double carsPer100 = 0;  // cars spawned per 100 units of the level, over all runs
    int peakCars = 0;
};

LevelTotals playLevel(int level, int seeds = kSeeds) {
    LevelTotals totals;
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed);
        HeadlessGame game("traffic-" + std::to_string(level) + "-" + std::to_string(seed), level,
                          static_cast<uint64_t>(seed));
        if (!game.ok()) return totals;
        game.frames(2);
        if (!game.van() || !game.hub()->trafficManager) {
            ADD_FAILURE() << "no van or no traffic in the level";
            return totals;
        }
        app::CarContacts& contacts = app::CarContacts::on(*game.van());
        game.useAutopilot();
        const TrafficManager& traffic = *game.hub()->trafficManager;
        bool reached = game.runUntil(
            [&] {
                totals.peakCars = std::max(totals.peakCars, traffic.carsAlive());
                return game.hub()->storeSpawned && game.van()->transform().position().z > game.road()->newSpawnPos.z;
            },
            kLevelFrameCap);
        totals.reached += reached;
        totals.clean += reached && contacts.touches == 0;
        const TrafficManager::Counts& c = traffic.counts;
        totals.counts.carsSpawned += c.carsSpawned;
        totals.counts.rivalsSpawned += c.rivalsSpawned;
        totals.counts.brakes += c.brakes;
        totals.counts.laneChanges += c.laneChanges;
        totals.counts.turns += c.turns;
        totals.counts.explosions += c.explosions;
        totals.carsPer100 += 100.0 * c.carsSpawned / game.road()->storeSpawnDistance;
    }
    totals.carsPer100 /= seeds;
    return totals;
}

void expectLivelyTraffic(const LevelTotals& t) {
    EXPECT_EQ(t.reached, kSeeds);
    EXPECT_GE(t.clean, 9) << "runs without touching a car";
    EXPECT_GT(t.counts.brakes, 0);
    EXPECT_GT(t.counts.laneChanges, 0);
    EXPECT_GT(t.counts.turns, 0);
    EXPECT_GT(t.counts.rivalsSpawned, 0);
    EXPECT_GT(t.counts.explosions, 0);
    EXPECT_LE(t.counts.explosions, t.counts.rivalsSpawned);
}

// One test per level, so that the three run side by side.
TEST(TrafficLevel, LevelOne) { expectLivelyTraffic(playLevel(1)); }
TEST(TrafficLevel, LevelTwo) { expectLivelyTraffic(playLevel(2)); }
TEST(TrafficLevel, LevelThree) { expectLivelyTraffic(playLevel(3)); }

TEST(TrafficLevel, TheTrafficGrowsDenserFromLevelToLevel) {
    // Cars spawned per 100 units of road, over the first four seeds.
    double density[4] = {0, 0, 0, 0};
    for (int level = 1; level <= 3; ++level) density[level] = playLevel(level, 4).carsPer100;
    EXPECT_LT(density[1] * 1.1, density[2]);
    EXPECT_LT(density[2] * 1.1, density[3]);
}

}  // namespace
