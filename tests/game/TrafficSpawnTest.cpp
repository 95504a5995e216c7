// The traffic manager: rows of two lane slots, the slot tests, the variant walk with its chance law,
// the pair, the rival and special rations and their clocks, the start of the cars, the level's end,
// and the exact order of its random draws.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "tests/game/TrafficWorld.h"

namespace {

using engine::Vec3;
using traffictest::TrafficWorld;

std::vector<engine::AssetRef<CarSO>> variants(std::initializer_list<const char*> names) {
    std::vector<engine::AssetRef<CarSO>> out;
    for (const char* n : names) out.emplace_back(n);
    return out;
}

/// A manager that lays no row by itself (no look-ahead): the test lays them with SpawnNewTraffic.
template <class F> TrafficManager& quietManager(TrafficWorld& w, F configure) {
    TrafficManager& m = w.manager([&](TrafficManager& t) {
        t.offset = 0;
        configure(t);
    });
    w.frame();  // its first frame: the holder and the clocks
    return m;
}

/// Lays `rows` rows 100 apart (no row's slot test sees another's cars) and counts the cars each
/// slot got: [0] left, [1] right.
std::array<int, 2> layRows(TrafficManager& m, int rows) {
    std::array<int, 2> got{0, 0};
    for (int i = 0; i < rows; ++i) {
        m.spawnVector = Vec3(0, 0, 1000 + 100.0f * static_cast<float>(i));
        size_t before = m.traffic.size();
        m.SpawnNewTraffic();
        for (size_t k = before; k < m.traffic.size(); ++k) got[m.traffic[k]->transform().position().x > 0]++;
    }
    return got;
}

TEST(TrafficSpawn, TheChanceLawAtItsEnds) {
    // A roll R in [0, 100) passes unless chance × spawnChanceMult is below it.
    struct Case {
        float chance, mult;
        int low, high;  // cars out of 2 × 400 slots
    } cases[] = {
        {0, 1, 1, 20},      // passes at R = 0 only: one time in a hundred
        {99, 1, 800, 800},  // every roll passes
        {100, 1, 800, 800},
        {33, 3, 800, 800},  // 99 after the multiplier
        {50, 0, 1, 20},     // a product of 0 is chance 0
        {50, -1, 0, 0},     // below every roll: never (an asset's own chance lies in 0..100)
        {0.5f, -0.01f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chance " << c.chance << " x " << c.mult);
        TrafficWorld w;
        w.variant("Plain", R"({"prefab": ["Sedan"], "chance": )" + std::to_string(c.chance) +
                               R"(, "minSpeed": 10, "maxSpeed": 12})");
        TrafficManager& m = quietManager(w, [&](TrafficManager& t) {
            t.carVariants = variants({"Plain"});
            t.spawnChanceMult = c.mult;
        });
        std::array<int, 2> got = layRows(m, 400);
        EXPECT_GE(got[0] + got[1], c.low);
        EXPECT_LE(got[0] + got[1], c.high);
        EXPECT_EQ(m.counts.carsSpawned, got[0] + got[1]);
    }
}

TEST(TrafficSpawn, AnEmptyVariantListLeavesTheRoadEmpty) {
    TrafficWorld w;
    TrafficManager& m = w.manager([](TrafficManager& t) { t.offset = 200; });
    w.frames(2);  // the first frame lays every row up to 200 ahead; their empty cars go at its end
    EXPECT_GT(m.spawnVector.z, 150);
    EXPECT_TRUE(w.carRoots().empty());
    EXPECT_TRUE(m.traffic.empty());
    EXPECT_EQ(m.counts.carsSpawned, 0);
}

TEST(TrafficSpawn, AFilledSlotLosesItsCarAndTheOtherSlotStillGetsOne) {
    for (int blockedSide : {-1, 1}) {
        SCOPED_TRACE(blockedSide < 0 ? "left slot blocked" : "right slot blocked");
        TrafficWorld w;
        w.variant("Plain", R"({"prefab": ["Sedan"], "chance": 100, "minSpeed": 10, "maxSpeed": 12})");
        TrafficManager& m = quietManager(w, [](TrafficManager& t) { t.carVariants = variants({"Plain"}); });
        // 11 from the slot: inside the slot test's radius of 12 (the box's near face is nearer still).
        w.blocker(Vec3(blockedSide * (4 + 11.0f), 0, 500));
        m.spawnVector = Vec3(0, 0, 500);
        m.SpawnNewTraffic();
        w.frame();  // the refused empty car goes at the end of the frame
        std::vector<engine::Transform*> cars = w.carRoots();
        ASSERT_EQ(cars.size(), 1u);
        EXPECT_EQ(cars[0]->position().x > 0, blockedSide < 0);
        EXPECT_EQ(TrafficWorld::modelOf(*cars[0]), "Sedan");
        ASSERT_EQ(m.traffic.size(), 1u);
    }
}

TEST(TrafficSpawn, APairFillsTheRowWhateverSlotBAndTheRivalClockSay) {
    TrafficWorld w;
    w.variant("Pair", R"({"prefab": ["Sedan", "Hatch"], "dual": true, "destroyable": true, "chance": 100,
                          "minSpeed": 10, "maxSpeed": 12})");
    TrafficManager& m = quietManager(w, [](TrafficManager& t) { t.carVariants = variants({"Pair"}); });
    ASSERT_FALSE(m.rivalAvailable);
    w.blocker(Vec3(4 + 11.0f, 0, 500));  // slot B is taken
    m.spawnVector = Vec3(0, 0, 500);
    m.SpawnNewTraffic();
    w.frame();
    ASSERT_EQ(m.traffic.size(), 2u);
    EXPECT_LT(m.traffic[0]->transform().position().x, 0);  // car A first: the left one, element 0
    EXPECT_EQ(TrafficWorld::modelOf(m.traffic[0]->transform()), "Sedan");
    EXPECT_GT(m.traffic[1]->transform().position().x, 0);
    EXPECT_EQ(TrafficWorld::modelOf(m.traffic[1]->transform()), "Hatch");
    EXPECT_EQ(w.carRoots().size(), 2u);

    // With the rival clock fired, the pair neither needs nor spends the flag.
    m.rivalAvailable = true;
    m.spawnVector = Vec3(0, 0, 700);
    m.SpawnNewTraffic();
    EXPECT_EQ(m.traffic.size(), 4u);
    EXPECT_TRUE(m.rivalAvailable);
}

TEST(TrafficSpawn, APairIsNeverLaidFromSlotBAlone) {
    TrafficWorld w;
    w.variant("Pair", R"({"prefab": ["Sedan", "Hatch"], "dual": true, "chance": 100, "minSpeed": 10, "maxSpeed": 12})");
    w.variant("Plain", R"({"prefab": ["Hatch"], "chance": 100, "minSpeed": 10, "maxSpeed": 12})");
    TrafficManager& m = quietManager(w, [](TrafficManager& t) { t.carVariants = variants({"Pair", "Plain"}); });
    w.blocker(Vec3(-(4 + 11.0f), 0, 500));  // slot A is taken: its walk never starts
    m.spawnVector = Vec3(0, 0, 500);
    m.SpawnNewTraffic();
    w.frame();
    std::vector<engine::Transform*> cars = w.carRoots();
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_GT(cars[0]->position().x, 0);
    EXPECT_EQ(TrafficWorld::modelOf(*cars[0]), "Hatch");
}

TEST(TrafficSpawn, ARivalOrSpecialTakenByCarAKeepsCarBFromBeingOne) {
    struct Case {
        const char* flag;
        bool TrafficManager::*available;
    } cases[] = {{"destroyable", &TrafficManager::rivalAvailable}, {"special", &TrafficManager::specialAvailable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        TrafficWorld w;
        w.variant("Rare", std::string(R"({"prefab": ["Rival"], ")") + c.flag +
                              R"(": true, "chance": 100, "minSpeed": 10, "maxSpeed": 12})");
        w.variant("Plain", R"({"prefab": ["Sedan"], "chance": 100, "minSpeed": 10, "maxSpeed": 12})");
        TrafficManager& m = quietManager(w, [](TrafficManager& t) { t.carVariants = variants({"Rare", "Plain"}); });

        m.spawnVector = Vec3(0, 0, 300);
        m.SpawnNewTraffic();  // before the clock: both slots plain
        ASSERT_EQ(m.traffic.size(), 2u);
        EXPECT_EQ(TrafficWorld::modelOf(m.traffic[0]->transform()), "Sedan");
        EXPECT_EQ(TrafficWorld::modelOf(m.traffic[1]->transform()), "Sedan");

        m.*c.available = true;
        m.spawnVector = Vec3(0, 0, 500);
        m.SpawnNewTraffic();
        ASSERT_EQ(m.traffic.size(), 4u);
        EXPECT_EQ(TrafficWorld::modelOf(m.traffic[2]->transform()), "Rival");
        EXPECT_EQ(TrafficWorld::modelOf(m.traffic[3]->transform()), "Sedan");
        EXPECT_FALSE(m.*c.available);
        EXPECT_EQ(m.counts.rivalsSpawned, std::string(c.flag) == "destroyable" ? 1 : 0);
    }
}

TEST(TrafficSpawn, TheRivalAndSpecialClocksTickFromTheFirstFrame) {
    TrafficWorld w;
    TrafficManager& m = w.manager([](TrafficManager& t) {
        t.rivalInterval = 1.0f;
        t.specialInterval = 2.5f;
    });
    w.seconds(0.9f);
    EXPECT_FALSE(m.rivalAvailable);
    w.seconds(0.2f);
    EXPECT_TRUE(m.rivalAvailable);
    EXPECT_FALSE(m.specialAvailable);
    m.rivalAvailable = false;  // a rival taken at 1.1 s: the next setting still comes at 2 s
    w.seconds(0.8f);
    EXPECT_FALSE(m.rivalAvailable);
    w.seconds(0.2f);
    EXPECT_TRUE(m.rivalAvailable);
    w.seconds(0.6f);
    EXPECT_TRUE(m.specialAvailable);
}

TEST(TrafficSpawn, CarsWaitForTheStartAndLaterCarsStartAtOnce) {
    TrafficWorld w;
    w.variant("Plain", R"({"prefab": ["Sedan"], "chance": 100, "minSpeed": 10, "maxSpeed": 12})");
    TrafficManager& m = w.manager([](TrafficManager& t) {
        t.carVariants = variants({"Plain"});
        t.spawnVectorOffsetZ = 20;
        t.intervalDist = 30;
        t.offset = 100;
    });
    w.frame();
    ASSERT_EQ(m.traffic.size(), 6u);  // rows at 20, 50 and 80 ahead; one at 110 would lie past the look-ahead
    for (const auto& car : m.traffic) EXPECT_FALSE(car->initialized);
    const float z = m.traffic[0]->transform().position().z;
    w.seconds(1);
    EXPECT_FLOAT_EQ(m.traffic[0]->transform().position().z, z);  // standing still

    m.InitializeTraffic();
    EXPECT_TRUE(m.gameStarted);
    for (const auto& car : m.traffic) EXPECT_TRUE(car->initialized);
    w.seconds(1);
    EXPECT_GT(m.traffic[0]->transform().position().z, z + 9);

    w.vehicle->setPosition(Vec3(0, 0, 200));  // the vehicle runs ahead: new rows, started at once
    w.seconds(0.2f);
    ASSERT_GT(m.traffic.size(), 6u);
    EXPECT_TRUE(m.traffic.back()->initialized);
}

TEST(TrafficSpawn, NoRowAtOrPastTheLevelsEnd) {
    TrafficWorld w;
    w.variant("Plain", R"({"prefab": ["Sedan"], "chance": 100, "minSpeed": 10, "maxSpeed": 12})");
    w.levelLength(100);
    TrafficManager& m = w.manager([](TrafficManager& t) {
        t.carVariants = variants({"Plain"});
        t.spawnVectorOffsetZ = 40;
        t.intervalDist = 30;
        t.offset = 1000;
    });
    w.frame();
    // Rows at 40 and 70; the next would lie at 100, the level's length itself.
    ASSERT_EQ(m.traffic.size(), 4u);
    EXPECT_NEAR(m.traffic.back()->transform().position().z, 70, 1e-4f);
    EXPECT_FLOAT_EQ(m.spawnVector.z, 100);
    w.seconds(1);
    EXPECT_EQ(m.traffic.size(), 4u);
}

TEST(TrafficSpawn, TheRandomDrawsComeInTheirOrder) {
    // Jitter A, jitter B, then for each slot its roll for every variant tried (a rival without the
    // rival clock still rolls first), its model and its speed; once the game has started each car's
    // sway draws its target and its time right after the car's speed.
    for (bool started : {false, true}) {
        SCOPED_TRACE(started ? "started" : "waiting");
        const uint64_t seed = 29;
        TrafficWorld w(seed);
        w.variant("Never", R"({"prefab": ["Hatch"], "destroyable": true, "chance": 100, "minSpeed": 1, "maxSpeed": 2})");
        w.variant("Plain", R"({"prefab": ["Sedan", "Hatch", "Rival"], "chance": 100, "minSpeed": 10, "maxSpeed": 20})");
        TrafficManager& m = quietManager(w, [&](TrafficManager& t) {
            t.carVariants = variants({"Never", "Plain"});
            t.gameStarted = started;
        });
        engine::Random expected(seed);
        m.spawnVector = Vec3(0, 0, 500);
        m.SpawnNewTraffic();
        ASSERT_EQ(m.traffic.size(), 2u);

        const char* models[] = {"Sedan", "Hatch", "Rival"};
        const float jitterA = expected.range(-0.2f, 0.2f);
        const float jitterB = expected.range(-0.2f, 0.2f);
        for (int slot = 0; slot < 2; ++slot) {
            SCOPED_TRACE(slot);
            const Traffic& car = *m.traffic[static_cast<size_t>(slot)];
            const float x = slot == 0 ? -(4 + jitterA) : 4 + jitterB;
            expected.range(0, 100);  // "Never" passes its roll, but the rival clock has not fired
            expected.range(0, 100);  // "Plain" passes
            const int model = expected.range(0, 3);
            EXPECT_EQ(TrafficWorld::modelOf(car.transform()), models[model]);
            EXPECT_EQ(car.speed, expected.range(10.0f, 20.0f));
            EXPECT_FLOAT_EQ(car.transform().position().x, x);
            if (started) {
                expected.range(x - 1, x + 1);  // the sway's target
                expected.range(1.0f, 4.0f);    // and its time
            }
        }
        // Both sides are past every draw: the next draw is the same.
        EXPECT_EQ(w.engine.random().range(0, 1 << 30), expected.range(0, 1 << 30));
    }
}

}  // namespace
